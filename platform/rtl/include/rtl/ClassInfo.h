#pragma once
// Class descriptors in the style of the original class library: every class that takes part in
// ClassName()/InheritsFrom() look-ups, the singleton registry or form settings has one.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace rtl {

class TObject;

// A class reference. Descriptors are static objects; compare them by address.
struct TClassInfo {
  const char* name;          // "TQRVForm"
  const TClassInfo* parent;  // nullptr for TObject
  // Makes a default-constructed instance, or is empty for abstract classes.
  std::function<std::unique_ptr<TObject>()> factory;
  // The source file that defines the class (its unit), or nullptr when not recorded.
  const char* unitFile = nullptr;

  bool InheritsFrom(const TClassInfo& other) const;  // true for itself too
  std::string ClassName() const { return name; }
  // The unit the class is defined in: the file name of unitFile without folder and extension
  // ("TQRVClient"); empty when not recorded.
  std::string UnitName() const;
};

using TClass = const TClassInfo*;

class TObject {
 public:
  virtual ~TObject() = default;
  static const TClassInfo& StaticClass();
  virtual const TClassInfo& ClassType() const { return StaticClass(); }
  std::string ClassName() const { return ClassType().name; }
  bool InheritsFrom(const TClassInfo& cls) const { return ClassType().InheritsFrom(cls); }
};

// The process-wide list of class descriptors, looked up by name without regard to case. Classes
// defined with RTL_DEFINE_CLASS / RTL_DEFINE_ABSTRACT_CLASS register themselves while their module
// loads and leave the list when it unloads. With several classes of one name, the earliest
// registered one that is still loaded is found.
void RegisterClass(const TClassInfo& cls);  // registering a descriptor twice is harmless
void UnregisterClass(const TClassInfo& cls);
TClass GetClass(std::string_view name);   // nullptr when no class has that name
TClass FindClass(std::string_view name);  // raises EClassNotFound when no class has that name

// Keeps a descriptor registered for the lifetime of a static object of its module.
class TClassRegistration {
 public:
  explicit TClassRegistration(const TClassInfo& cls) : cls_(cls) { RegisterClass(cls_); }
  ~TClassRegistration() { UnregisterClass(cls_); }
  TClassRegistration(const TClassRegistration&) = delete;
  TClassRegistration& operator=(const TClassRegistration&) = delete;

 private:
  const TClassInfo& cls_;
};

}  // namespace rtl

#define RTL_CLASS_CONCAT_INNER(a, b) a##b
#define RTL_CLASS_CONCAT(a, b) RTL_CLASS_CONCAT_INNER(a, b)

// Declares the descriptor of a class inside its body.
#define RTL_DECLARE_CLASS(Type)                                                 \
 public:                                                                        \
  static const ::rtl::TClassInfo& StaticClass();                                \
  const ::rtl::TClassInfo& ClassType() const override { return StaticClass(); } \
                                                                                \
 private:

// Defines the descriptor in one .cpp file. Use RTL_DEFINE_CLASS for classes with a public default
// constructor and RTL_DEFINE_ABSTRACT_CLASS for the others.
#define RTL_DEFINE_CLASS(Type, Parent)                                                             \
  const ::rtl::TClassInfo& Type::StaticClass() {                                                   \
    static const ::rtl::TClassInfo info{                                                           \
        #Type, &Parent::StaticClass(), [] { return std::unique_ptr<::rtl::TObject>(new Type()); }, \
        __FILE__};                                                                                 \
    return info;                                                                                   \
  }                                                                                                \
  static const ::rtl::TClassRegistration RTL_CLASS_CONCAT(rtl_class_registration_,                 \
                                                          __LINE__){Type::StaticClass()};

#define RTL_DEFINE_ABSTRACT_CLASS(Type, Parent)                                            \
  const ::rtl::TClassInfo& Type::StaticClass() {                                           \
    static const ::rtl::TClassInfo info{#Type, &Parent::StaticClass(), nullptr, __FILE__}; \
    return info;                                                                           \
  }                                                                                        \
  static const ::rtl::TClassRegistration RTL_CLASS_CONCAT(rtl_class_registration_,         \
                                                          __LINE__){Type::StaticClass()};
