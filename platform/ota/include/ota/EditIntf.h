#pragma once
// Modules, editors, forms and components of the IDE, and the notifier an add-in attaches to a
// module. Interfaces returned by Get.../Create... calls carry one reference for the caller, who
// releases it. An interface outlives the IDE object behind it: once the object is gone its calls
// answer "nothing" (nullptr, false, 0, empty).

#include <cstdint>
#include <string>
#include <variant>

#include "ota/VirtIntf.h"

namespace vcl {
class TComponent;
}

namespace ota {

class TIModuleNotifier;

// Module notification codes.
enum TNotifyCode : int {
  ncModuleDeleted = 0,
  ncModuleRenamed = 1,
  ncEditorModified = 2,
  ncFormModified = 3,
  ncEditorSelected = 4,
  ncFormSelected = 5,
  ncBeforeSave = 6,
  ncAfterSave = 7,
  ncFormSaving = 8,
  ncProjResModified = 9,
};

// A position in an editor buffer: 0-based character index in a 1-based line.
struct TCharPos {
  int16_t CharIndex = 0;
  int32_t Line = 0;
  friend bool operator==(const TCharPos&, const TCharPos&) = default;
};

enum TBlockType : int {
  btInclusive = 0,
  btLine = 1,
  btColumn = 2,
  btNonInclusive = 3,
  btUnknown = 4
};

// Reads the text of an editor buffer as bytes (UTF-8, lines ending in CR LF).
class TIEditReader : public TInterface {
 public:
  // Copies up to count bytes from position into buffer; the result is how many were copied.
  virtual int GetText(int position, char* buffer, int count) = 0;
};

// The editor buffer of a module.
class TIEditorInterface : public TInterface {
 public:
  virtual TIEditReader* CreateReader() = 0;
  virtual std::string FileName() = 0;
  virtual int LinesInBuffer() = 0;
  virtual bool BufferModified() = 0;
  virtual bool IsReadOnly() = 0;

  // The block (selection). BlockAfter is the position just after its last character.
  virtual TCharPos GetBlockStart() = 0;
  virtual void SetBlockStart(TCharPos pos) = 0;
  virtual TCharPos GetBlockAfter() = 0;
  virtual void SetBlockAfter(TCharPos pos) = 0;
  virtual TBlockType GetBlockType() = 0;
  virtual void SetBlockType(TBlockType type) = 0;
  virtual bool GetBlockVisible() = 0;
  virtual void SetBlockVisible(bool visible) = 0;
};

enum TPropertyType : int {
  ptUnknown = 0,
  ptInteger = 1,
  ptString = 2,
  ptEnumeration = 3,
};

using TPropValue = std::variant<std::monostate, int32_t, std::string, bool>;

// A component on a designed form (the form itself included).
class TIComponentInterface : public TInterface {
 public:
  virtual std::string GetComponentType() = 0;  // class name, "TForm1"
  // The component object itself.
  virtual vcl::TComponent* GetComponentHandle() = 0;
  virtual std::string GetComponentName() = 0;
  virtual int GetPropCount() = 0;
  virtual std::string GetPropName(int index) = 0;
  virtual TPropertyType GetPropType(int index) = 0;
  // False when the component has no property of that name (value then unchanged).
  virtual bool GetPropValueByName(const std::string& name, TPropValue& value) = 0;
  virtual bool SetPropByName(const std::string& name, const TPropValue& value) = 0;
  virtual int GetComponentCount() = 0;
  virtual TIComponentInterface* GetComponent(int index) = 0;
};

// The designed form of a module.
class TIFormInterface : public TInterface {
 public:
  virtual std::string FileName() = 0;  // the form file, "C:\Work\App\Main.dfm"
  virtual bool FormModified() = 0;
  virtual TIComponentInterface* GetFormComponent() = 0;
  virtual TIComponentInterface* FindComponent(const std::string& name) = 0;
};

// An open file of the IDE: a unit (with its form, if it has one), a project file, or any text file.
class TIModuleInterface : public TInterface {
 public:
  virtual TIEditorInterface* GetEditorInterface() = 0;
  virtual TIFormInterface* GetFormInterface() = 0;  // nullptr for a file without form
  // The module of the form this one's form inherits from; nullptr when it inherits from none.
  virtual TIModuleInterface* GetAncestorModule() = 0;
  virtual bool IsProjectModule() = 0;
  virtual bool Close() = 0;
  // Saves the module; without force only when it was modified. False when the save failed.
  virtual bool Save(bool forceSave) = 0;
  virtual bool ShowSource() = 0;
  virtual bool ShowForm() = 0;
  // The IDE takes no reference on a notifier; remove it before it goes away.
  virtual bool AddNotifier(TIModuleNotifier* notifier) = 0;
  virtual bool RemoveNotifier(TIModuleNotifier* notifier) = 0;
};

// Told about changes of one module. A notifier may remove itself (and be freed) from inside Notify.
class TIModuleNotifier : public TInterface {
 public:
  virtual void Notify(TNotifyCode notifyCode) = 0;
  virtual void ComponentRenamed(vcl::TComponent* component, const std::string& oldName,
                                const std::string& newName) = 0;
};

}  // namespace ota
