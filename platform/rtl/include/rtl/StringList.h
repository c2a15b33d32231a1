#pragma once
// String lists as in the original class library. TStrings holds the shared behaviour (text with
// line breaks, comma text, name=value pairs, files) on top of a few storage primitives, so other
// lists (a list box's items, a memo's lines) can derive from it; TStringList stores the strings
// itself and can keep them sorted.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "rtl/ClassInfo.h"

namespace rtl {

using TNotifyEvent = std::function<void(TObject* sender)>;

class TStrings : public TObject {
  RTL_DECLARE_CLASS(TStrings)
 public:
  TStrings() = default;
  TStrings(const TStrings&) = delete;
  TStrings& operator=(const TStrings&) = delete;

  // Storage primitives.
  virtual int Count() const = 0;
  virtual std::string Get(int index) const = 0;
  virtual void Put(int index, const std::string& s);
  virtual TObject* GetObject(int index) const;
  virtual void PutObject(int index, TObject* object);
  virtual void Insert(int index, const std::string& s) = 0;
  virtual void InsertObject(int index, const std::string& s, TObject* object);
  virtual void Delete(int index) = 0;
  virtual void Clear() = 0;
  virtual int Add(const std::string& s);
  virtual int AddObject(const std::string& s, TObject* object);
  virtual int IndexOf(std::string_view s) const;
  virtual void Exchange(int index1, int index2);
  virtual void Move(int curIndex, int newIndex);

  std::string Strings(int index) const { return Get(index); }
  std::string operator[](int index) const { return Get(index); }
  TObject* Objects(int index) const { return GetObject(index); }
  int IndexOfObject(const TObject* object) const;

  // Every line followed by CR LF; set: lines split at CR, LF or CR LF.
  std::string Text() const;
  void SetText(std::string_view text);

  // Items separated by commas; items holding blanks, control characters, commas or quotes are
  // double-quoted with inner quotes doubled (an empty item is ""). Setting parses the same form;
  // outside quotes, blanks separate items as commas do.
  std::string CommaText() const;
  void SetCommaText(std::string_view text);
  // The same with a chosen delimiter and quote character.
  char Delimiter = ',';
  char QuoteChar = '"';
  std::string DelimitedText() const;
  void SetDelimitedText(std::string_view text);

  // "name=value" entries.
  std::string Names(int index) const;  // "" when the entry has no "="
  std::string ValueFromIndex(int index) const;
  std::string Values(std::string_view name) const;  // "" when absent
  // Sets the value of an existing name or adds "name=value"; an empty value removes the name.
  void SetValue(std::string_view name, std::string_view value);
  int IndexOfName(std::string_view name) const;

  void AddStrings(const TStrings& strings);
  virtual void Assign(const TStrings& source);  // the strings and their objects
  bool Equals(const TStrings& other) const;

  // UTF-8 files; a byte-order mark is skipped. Raise EInOutError when the file cannot be read or
  // written.
  void LoadFromFile(const std::filesystem::path& fileName);
  void SaveToFile(const std::filesystem::path& fileName) const;

  // Changes between BeginUpdate and the matching EndUpdate notify once, at the end.
  void BeginUpdate();
  void EndUpdate();

 protected:
  // Compares two strings the way IndexOf and sorting do: without regard to case by default.
  virtual int CompareStrings(std::string_view a, std::string_view b) const;
  virtual void SetUpdateState(bool updating);
  int UpdateCount() const { return updateCount_; }
  [[noreturn]] void Error(const char* message, int index) const;

 private:
  int updateCount_ = 0;
};

enum TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList;
// Negative, zero or positive as the item at index1 sorts before, with or after the one at index2.
using TStringListSortCompare = std::function<int(const TStringList& list, int index1, int index2)>;

class TStringList : public TStrings {
  RTL_DECLARE_CLASS(TStringList)
 public:
  TStringList() = default;
  ~TStringList() override;

  int Count() const override { return static_cast<int>(items_.size()); }
  std::string Get(int index) const override;
  void Put(int index, const std::string& s) override;
  TObject* GetObject(int index) const override;
  void PutObject(int index, TObject* object) override;
  void Insert(int index, const std::string& s) override;
  void InsertObject(int index, const std::string& s, TObject* object) override;
  void Delete(int index) override;
  void Clear() override;
  int Add(const std::string& s) override;
  int AddObject(const std::string& s, TObject* object) override;
  int IndexOf(std::string_view s) const override;
  void Exchange(int index1, int index2) override;

  // Binary search of a sorted list: true when found; index is where s is or would be inserted.
  bool Find(std::string_view s, int& index) const;
  void Sort();
  void CustomSort(const TStringListSortCompare& compare);

  bool Sorted() const { return sorted_; }
  void SetSorted(bool sorted);
  TDuplicates Duplicates = dupIgnore;  // for sorted lists
  bool CaseSensitive() const { return caseSensitive_; }
  void SetCaseSensitive(bool caseSensitive);
  // When set, the list deletes the objects of entries it deletes or clears, and at its end.
  bool OwnsObjects = false;

  TNotifyEvent OnChanging;
  TNotifyEvent OnChange;

 protected:
  int CompareStrings(std::string_view a, std::string_view b) const override;
  void SetUpdateState(bool updating) override;

 private:
  struct Item {
    std::string string;
    TObject* object = nullptr;
  };
  void CheckIndex(int index) const;
  void Changing();
  void Changed();
  void InsertItem(int index, const std::string& s, TObject* object);

  std::vector<Item> items_;
  bool sorted_ = false;
  bool caseSensitive_ = false;
};

}  // namespace rtl
