// Module, editor, reader, form and component interfaces over the IDE's modules.

#include "hostide/Ide.h"
#include "hostide/ToolServices.h"
#include "rtl/Strings.h"

namespace hostide {

namespace {

// Shared by every interface on a module: a weak hold that reads as "closed" once it is gone.
class TModuleRef {
 public:
  // The IDE pointer is a plain one, so the IDE must outlive the interfaces made from it; the
  // module may go first.
  TModuleRef(TIde* ide, std::weak_ptr<TModule> module) : ide_(ide), module_(std::move(module)) {}
  // Callers hold the result for the whole call, so the module cannot be destroyed halfway through.
  // Null means it is gone.
  std::shared_ptr<TModule> Lock() const { return module_.lock(); }
  TIde* Ide() const { return ide_; }
  const std::weak_ptr<TModule>& Weak() const { return module_; }

 private:
  TIde* ide_;
  std::weak_ptr<TModule> module_;
};

class TEditReaderIntf : public ota::TIEditReader {
 public:
  explicit TEditReaderIntf(TModuleRef ref) : ref_(std::move(ref)) {}
  // Returns 0 and leaves the buffer untouched once the module is gone.
  int GetText(int position, char* buffer, int count) override {
    auto m = ref_.Lock();
    return m ? m->Buffer().GetText(position, buffer, count) : 0;
  }

 private:
  TModuleRef ref_;
};

// Reads and sets the state of the module's text buffer. With the module gone, getters answer with
// empty, zero, false or btUnknown and setters do nothing.
class TEditorIntf : public ota::TIEditorInterface {
 public:
  explicit TEditorIntf(TModuleRef ref) : ref_(std::move(ref)) {}

  ota::TIEditReader* CreateReader() override {
    // The reader gets its own copy of the reference, so it does not depend on this editor
    // interface staying alive.
    return ref_.Lock() ? new TEditReaderIntf(ref_) : nullptr;
  }
  std::string FileName() override {
    auto m = ref_.Lock();
    return m ? m->FileName() : std::string();
  }
  int LinesInBuffer() override {
    auto m = ref_.Lock();
    return m ? m->Buffer().LineCount() : 0;
  }
  bool BufferModified() override {
    auto m = ref_.Lock();
    return m && m->Buffer().Modified();
  }
  bool IsReadOnly() override {
    auto m = ref_.Lock();
    return m && m->Buffer().ReadOnly();
  }
  ota::TCharPos GetBlockStart() override {
    auto m = ref_.Lock();
    return m ? m->Buffer().BlockStart() : ota::TCharPos{};
  }
  void SetBlockStart(ota::TCharPos pos) override {
    if (auto m = ref_.Lock()) m->Buffer().SetBlockStart(pos);
  }
  ota::TCharPos GetBlockAfter() override {
    auto m = ref_.Lock();
    return m ? m->Buffer().BlockAfter() : ota::TCharPos{};
  }
  void SetBlockAfter(ota::TCharPos pos) override {
    if (auto m = ref_.Lock()) m->Buffer().SetBlockAfter(pos);
  }
  ota::TBlockType GetBlockType() override {
    auto m = ref_.Lock();
    return m ? m->Buffer().BlockType() : ota::btUnknown;
  }
  void SetBlockType(ota::TBlockType type) override {
    if (auto m = ref_.Lock()) m->Buffer().SetBlockType(type);
  }
  bool GetBlockVisible() override {
    auto m = ref_.Lock();
    return m && m->Buffer().BlockVisible();
  }
  void SetBlockVisible(bool visible) override {
    if (auto m = ref_.Lock()) m->Buffer().SetBlockVisible(visible);
  }

 private:
  TModuleRef ref_;
};

// Gives property text a type by its form: 12 becomes a number, True a boolean, '12' in quotes the
// string 12, and alClient the string alClient.
ota::TPropValue ValueOf(const std::string& text) {
  int number = 0;
  if (rtl::TryStrToInt(text, number)) return static_cast<int32_t>(number);
  if (rtl::SameText(text, "True")) return true;
  if (rtl::SameText(text, "False")) return false;
  if (!text.empty() && text.front() == '\'') {
    // AnsiExtractQuotedStr moves the view it is given forward, so it needs a local one.
    std::string_view src = text;
    return rtl::AnsiExtractQuotedStr(src, '\'');
  }
  return text;  // an identifier (enumeration, set, reference) as written
}

// Writes a value as property text. Strings are quoted, so it's becomes 'it''s'; a value without
// content gives empty text, which SetPropByName refuses beforehand.
std::string TextOf(const ota::TPropValue& value) {
  if (auto* i = std::get_if<int32_t>(&value)) return std::to_string(*i);
  if (auto* b = std::get_if<bool>(&value)) return *b ? "True" : "False";
  if (auto* s = std::get_if<std::string>(&value)) return rtl::QuotedStr(*s);
  return {};
}

// Remembers a component by name instead of pointing at it. Calls look it up again through
// Object(), so a deleted component or a closed module gives empty answers, not a dangling pointer.
class TComponentIntf : public ota::TIComponentInterface {
 public:
  TComponentIntf(TModuleRef ref, std::string name) : ref_(std::move(ref)), name_(std::move(name)) {}

  std::string GetComponentType() override {
    auto* obj = Object();
    return obj ? obj->ClassName : std::string();
  }
  vcl::TComponent* GetComponentHandle() override {
    auto m = ref_.Lock();
    return m && Object() ? ref_.Ide()->Shell().DesignedComponent(*m, name_) : nullptr;
  }
  std::string GetComponentName() override {
    auto* obj = Object();
    return obj ? obj->Name : std::string();
  }
  int GetPropCount() override {
    auto* obj = Object();
    return obj ? static_cast<int>(obj->Properties.size()) : 0;
  }
  std::string GetPropName(int index) override {
    auto* obj = Object();
    // Checked against the current list, because properties may have changed since the caller asked
    // for the count.
    if (!obj || index < 0 || index >= static_cast<int>(obj->Properties.size())) return {};
    return obj->Properties[index].first;
  }
  ota::TPropertyType GetPropType(int index) override {
    auto* obj = Object();
    if (!obj || index < 0 || index >= static_cast<int>(obj->Properties.size()))
      return ota::ptUnknown;
    ota::TPropValue v = ValueOf(obj->Properties[index].second);
    if (std::holds_alternative<int32_t>(v)) return ota::ptInteger;
    // Looks at the raw text because ValueOf gives a string for quoted text and identifiers alike.
    // What is left, True and False included, counts as an enumeration.
    if (obj->Properties[index].second.starts_with('\'')) return ota::ptString;
    return ota::ptEnumeration;
  }
  bool GetPropValueByName(const std::string& name, ota::TPropValue& value) override {
    auto* obj = Object();
    const std::string* text = obj ? obj->FindValue(name) : nullptr;
    // The caller's value stays unchanged when the property is not found.
    if (!text) return false;
    value = ValueOf(*text);
    return true;
  }
  bool SetPropByName(const std::string& name, const ota::TPropValue& value) override {
    auto m = ref_.Lock();
    if (!m || !Object() || std::holds_alternative<std::monostate>(value)) return false;
    // name_ picks the component and name the property; both are strings, so swapping them would
    // still compile.
    return ref_.Ide()->SetFormProperty(*m, name_, name, TextOf(value));
  }
  int GetComponentCount() override {
    auto* obj = Object();
    return obj ? static_cast<int>(obj->Children.size()) : 0;
  }
  ota::TIComponentInterface* GetComponent(int index) override {
    auto* obj = Object();
    if (!obj || index < 0 || index >= static_cast<int>(obj->Children.size())) return nullptr;
    // Only the child's name is passed on; later calls search for it from the form's root, not from
    // this parent.
    return new TComponentIntf(ref_, obj->Children[index]->Name);
  }

 private:
  // The lock taken here ends on return, so the pointer is good only while something else keeps the
  // module and its form. Use it within the call and do not store it.
  TFormObject* Object() {
    auto m = ref_.Lock();
    return m && m->Form() ? m->Form()->Find(name_) : nullptr;
  }

  TModuleRef ref_;
  // Not updated on a rename: once the old name is no longer found, this interface answers as if
  // the component were gone.
  std::string name_;
};

class TFormIntf : public ota::TIFormInterface {
 public:
  explicit TFormIntf(TModuleRef ref) : ref_(std::move(ref)) {}
  std::string FileName() override {
    auto m = ref_.Lock();
    return m && m->Form() ? m->FormFileName() : std::string();
  }
  bool FormModified() override {
    auto m = ref_.Lock();
    return m && m->FormModified();
  }
  ota::TIComponentInterface* GetFormComponent() override {
    auto m = ref_.Lock();
    if (!m || !m->Form()) return nullptr;
    // The form is addressed by its Name like a component, so this relies on Find matching the root
    // itself too.
    return new TComponentIntf(ref_, m->Form()->Name);
  }
  ota::TIComponentInterface* FindComponent(const std::string& name) override {
    auto m = ref_.Lock();
    if (!m || !m->Form() || !m->Form()->Find(name)) return nullptr;
    // Takes the name from the component found, not from the argument, so the stored spelling is
    // the form's own.
    return new TComponentIntf(ref_, m->Form()->Find(name)->Name);
  }

 private:
  TModuleRef ref_;
};

class TModuleIntf : public ota::TIModuleInterface {
 public:
  explicit TModuleIntf(TModuleRef ref) : ref_(std::move(ref)) {}

  ota::TIEditorInterface* GetEditorInterface() override {
    return ref_.Lock() ? new TEditorIntf(ref_) : nullptr;
  }
  ota::TIFormInterface* GetFormInterface() override {
    auto m = ref_.Lock();
    return m && m->Form() ? new TFormIntf(ref_) : nullptr;
  }
  // The source text gives the parent class name and the IDE the module that goes with it. Null
  // means no form, no ancestor in the source, or no open module for it.
  ota::TIModuleInterface* GetAncestorModule() override {
    auto m = ref_.Lock();
    if (!m) return nullptr;
    std::string ancestor = m->AncestorFormClass();
    if (ancestor.empty()) return nullptr;
    TModule* found = ref_.Ide()->FindModuleOfFormClass(ancestor);
    // A name that leads back to this module counts as no ancestor, so a caller walking up the
    // chain does not circle on one module.
    if (!found || found == m.get()) return nullptr;
    // The search gives a plain pointer, but the new interface takes its weak hold from a shared
    // one, which is fetched by file name.
    return NewModuleInterface(ref_.Ide(), ref_.Ide()->SharedModule(found->FileName()));
  }
  bool IsProjectModule() override {
    auto m = ref_.Lock();
    return m && m->IsProjectModule();
  }
  bool Close() override {
    // Keeps the module alive until the return, even if the IDE drops its own reference while
    // closing.
    auto m = ref_.Lock();
    if (!m) return false;
    if (m->IsProjectModule()) return ref_.Ide()->CloseProject();
    return ref_.Ide()->CloseFile(m->FileName());
  }
  bool Save(bool forceSave) override {
    auto m = ref_.Lock();
    return m && ref_.Ide()->SaveModule(*m, forceSave);
  }
  bool ShowSource() override {
    auto m = ref_.Lock();
    return m && ref_.Ide()->Shell().ShowSource(*m);
  }
  bool ShowForm() override {
    auto m = ref_.Lock();
    // A module without a form answers false before the shell is asked.
    return m && m->Form() && ref_.Ide()->Shell().ShowForm(*m);
  }
  bool AddNotifier(ota::TIModuleNotifier* notifier) override {
    auto m = ref_.Lock();
    return m && m->AddNotifier(notifier);
  }
  bool RemoveNotifier(ota::TIModuleNotifier* notifier) override {
    auto m = ref_.Lock();
    return m && m->RemoveNotifier(notifier);
  }

 private:
  TModuleRef ref_;
};

}  // namespace

ota::TIModuleInterface* NewModuleInterface(TIde* ide, const std::shared_ptr<TModule>& module) {
  if (!module) return nullptr;
  // The shared pointer turns into a weak one here, so holding the interface does not keep a closed
  // module alive.
  return new TModuleIntf(TModuleRef(ide, module));
}

}  // namespace hostide
