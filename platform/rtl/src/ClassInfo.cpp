/*
 * Keeps one process-wide list of class descriptors and answers questions about a descriptor's
 * ancestry and unit name. Registration, removal and lookup each hold the list's mutex while they
 * touch it. Descriptors are told apart by address and stored as bare pointers, so one must stay
 * alive until it is unregistered.
 */
#include "rtl/ClassInfo.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "rtl/Exception.h"
#include "rtl/Strings.h"

namespace rtl {

const TClassInfo& TObject::StaticClass() {
  static const TClassInfo info{"TObject", nullptr, [] { return std::make_unique<TObject>(); }};
  return info;
}

bool TClassInfo::InheritsFrom(const TClassInfo& other) const {
  // The walk starts at this class, so a class counts as inheriting from itself.
  for (const TClassInfo* cls = this; cls != nullptr; cls = cls->parent) {
    if (cls == &other) return true;
  }
  return false;
}

std::string TClassInfo::UnitName() const {
  if (!unitFile) return {};
  std::string_view file(unitFile);
  const auto slash = file.find_last_of("/\\");
  if (slash != std::string_view::npos) file.remove_prefix(slash + 1);
  // The name ends at the first dot after the last slash: "src/Main.inl.cpp" gives "Main".
  return std::string(file.substr(0, file.find('.')));
}

namespace {

struct ClassList {
  std::mutex lock;
  std::vector<const TClassInfo*> classes;  // in registration order
};

// Never destroyed: modules unregister their classes from static destructors, whose order
// relative to ours is not fixed.
ClassList& Classes() {
  static ClassList* list = new ClassList;
  return *list;
}

}  // namespace

void RegisterClass(const TClassInfo& cls) {
  ClassList& list = Classes();
  std::lock_guard guard(list.lock);
  // Registering the same descriptor twice keeps a single entry, so one UnregisterClass removes it.
  if (std::find(list.classes.begin(), list.classes.end(), &cls) == list.classes.end()) {
    list.classes.push_back(&cls);
  }
}

void UnregisterClass(const TClassInfo& cls) {
  ClassList& list = Classes();
  std::lock_guard guard(list.lock);
  std::erase(list.classes, &cls);
}

// TObject's descriptor is defined by hand above; it registers like every other class.
static const TClassRegistration tobject_registration{TObject::StaticClass()};

TClass GetClass(std::string_view name) {
  ClassList& list = Classes();
  std::lock_guard guard(list.lock);
  // When two classes share a name apart from case, the one registered first is found.
  for (const TClassInfo* cls : list.classes) {
    if (AnsiSameText(cls->name, name)) return cls;
  }
  return nullptr;
}

TClass FindClass(std::string_view name) {
  if (TClass cls = GetClass(name)) return cls;
  throw EClassNotFound("Class " + std::string(name) + " not found");
}

}  // namespace rtl
