// A small library for the module tests: built as "QrvTest.dll", with a version string table.
extern "C" {

int QrvTestAdd(int a, int b) { return a + b; }

int qrvTestCounter = 42;

// The address of a function inside the library, for mapping addresses to modules.
const void* QrvTestAddress() { return reinterpret_cast<const void*>(&QrvTestAdd); }
}
