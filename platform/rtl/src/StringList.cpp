/*
 * Implements lists of strings with attached objects, in two layers. TStrings builds text
 * conversion, name=value access and file transfer on basic calls such as Get, Insert and Delete.
 * TStringList answers those from a vector and adds sorting, duplicate handling and change events.
 * Bulk edits sit between BeginUpdate and EndUpdate, which nest through a counter so that events
 * fire at the outermost pair. A sorted list relies on its items being in CompareStrings order, so
 * inserting or replacing a string by position is refused there.
 */
#include "rtl/StringList.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "rtl/Exception.h"
#include "rtl/Strings.h"

namespace rtl {

RTL_DEFINE_ABSTRACT_CLASS(TStrings, TObject)
RTL_DEFINE_CLASS(TStringList, TStrings)

// --- TStrings ---------------------------------------------------------------------------------

void TStrings::Error(const char* message, int index) const {
  std::string text(message);
  // Messages without a placeholder are raised with the index -1 and stay as they are. The function
  // ends in a throw, so callers need no return after it.
  if (index >= 0 || text.find("%d") != std::string::npos) {
    text = StringReplace(text, "%d", IntToStr(index));
  }
  throw EStringListError(text);
}

// General version for lists that cannot change an item in place. The object is fetched first
// because Delete takes it away together with the string.
void TStrings::Put(int index, const std::string& s) {
  TObject* object = GetObject(index);
  BeginUpdate();
  Delete(index);
  InsertObject(index, s, object);
  EndUpdate();
}

// A list that stores no objects can leave these two as they are: AddObject and AddStrings still
// work, and the objects are simply not kept.
TObject* TStrings::GetObject(int) const { return nullptr; }
void TStrings::PutObject(int, TObject*) {}

void TStrings::InsertObject(int index, const std::string& s, TObject* object) {
  BeginUpdate();
  Insert(index, s);
  PutObject(index, object);
  EndUpdate();
}

int TStrings::Add(const std::string& s) {
  const int index = Count();
  Insert(index, s);
  return index;
}

int TStrings::AddObject(const std::string& s, TObject* object) {
  BeginUpdate();
  const int index = Add(s);
  PutObject(index, object);
  EndUpdate();
  return index;
}

// Equality is whatever CompareStrings says, so a derived class that changes the comparison changes
// this search as well.
int TStrings::IndexOf(std::string_view s) const {
  for (int i = 0; i < Count(); ++i) {
    if (CompareStrings(Get(i), s) == 0) return i;
  }
  return -1;
}

int TStrings::IndexOfObject(const TObject* object) const {
  for (int i = 0; i < Count(); ++i) {
    if (GetObject(i) == object) return i;
  }
  return -1;
}

void TStrings::Exchange(int index1, int index2) {
  BeginUpdate();
  // Both strings and both objects are read before anything is written, since the first Put already
  // replaces one of them.
  const std::string s1 = Get(index1), s2 = Get(index2);
  TObject* o1 = GetObject(index1);
  TObject* o2 = GetObject(index2);
  Put(index1, s2);
  PutObject(index1, o2);
  Put(index2, s1);
  PutObject(index2, o1);
  EndUpdate();
}

// The new index counts in the list without the moved item: moving 0 to 2 in A, B, C leaves B, C
// and then gives B, C, A.
void TStrings::Move(int curIndex, int newIndex) {
  if (curIndex == newIndex) return;
  BeginUpdate();
  const std::string s = Get(curIndex);
  TObject* object = GetObject(curIndex);
  Delete(curIndex);
  InsertObject(newIndex, s, object);
  EndUpdate();
}

std::string TStrings::Text() const {
  std::string out;
  for (int i = 0; i < Count(); ++i) {
    out += Get(i);
    // The last item gets a break as well, so a list with one empty string differs from an empty
    // list.
    out += "\r\n";
  }
  return out;
}

void TStrings::SetText(std::string_view text) {
  BeginUpdate();
  Clear();
  for (auto& line : SplitLines(text)) Add(std::move(line));
  EndUpdate();
}

namespace {

std::string JoinDelimited(const TStrings& list, char delimiter, char quoteChar) {
  std::string out;
  for (int i = 0; i < list.Count(); ++i) {
    const std::string s = list.Get(i);
    // An item is quoted if it could not be read back bare. An empty one is included, as a list
    // holding just an empty string would otherwise look like an empty list. The unsigned cast
    // keeps UTF-8 bytes from 0x80 up from comparing as negative and passing for blanks.
    const bool quote =
        s.empty() || std::any_of(s.begin(), s.end(), [&](char c) {
          return static_cast<unsigned char>(c) <= ' ' || c == quoteChar || c == delimiter;
        });
    if (i > 0) out += delimiter;
    out += quote ? AnsiQuotedStr(s, quoteChar) : s;
  }
  return out;
}

}  // namespace

std::string TStrings::DelimitedText() const { return JoinDelimited(*this, Delimiter, QuoteChar); }

// Blanks separate items just as the delimiter does, so with a comma "a b,c" gives a, b and c. Two
// delimiters in a row hold an empty item between them: "a,,b" gives a, an empty string and b.
void TStrings::SetDelimitedText(std::string_view text) {
  auto isBlank = [](char c) { return c != '\0' && static_cast<unsigned char>(c) <= ' '; };
  BeginUpdate();
  Clear();
  std::string_view rest = text;
  while (!rest.empty() && isBlank(rest.front())) rest.remove_prefix(1);
  while (!rest.empty()) {
    std::string item;
    if (rest.front() == QuoteChar) {
      item = AnsiExtractQuotedStr(rest, QuoteChar);
    } else {
      std::size_t n = 0;
      while (n < rest.size() && !isBlank(rest[n]) && rest[n] != Delimiter) ++n;
      item = std::string(rest.substr(0, n));
      rest.remove_prefix(n);
    }
    Add(item);
    while (!rest.empty() && isBlank(rest.front())) rest.remove_prefix(1);
    if (!rest.empty() && rest.front() == Delimiter) {
      do {
        rest.remove_prefix(1);
      } while (!rest.empty() && isBlank(rest.front()));
    }
  }
  EndUpdate();
}

std::string TStrings::CommaText() const { return JoinDelimited(*this, ',', '"'); }

void TStrings::SetCommaText(std::string_view text) {
  // SetDelimitedText reads its two characters from the list itself, so they are swapped for the
  // call and put back whether it returns or throws.
  const char delimiter = Delimiter, quote = QuoteChar;
  Delimiter = ',';
  QuoteChar = '"';
  try {
    SetDelimitedText(text);
  } catch (...) {
    Delimiter = delimiter;
    QuoteChar = quote;
    throw;
  }
  Delimiter = delimiter;
  QuoteChar = quote;
}

// An entry without '=' has no name and gives an empty string. The first '=' decides, so "a=b=c"
// has the name "a" and, in ValueFromIndex, the value "b=c".
std::string TStrings::Names(int index) const {
  const std::string s = Get(index);
  const auto at = s.find('=');
  return at == std::string::npos ? std::string() : s.substr(0, at);
}

std::string TStrings::ValueFromIndex(int index) const {
  const std::string s = Get(index);
  const auto at = s.find('=');
  return at == std::string::npos ? std::string() : s.substr(at + 1);
}

int TStrings::IndexOfName(std::string_view name) const {
  for (int i = 0; i < Count(); ++i) {
    const std::string s = Get(i);
    const auto at = s.find('=');
    if (at != std::string::npos && CompareStrings(std::string_view(s).substr(0, at), name) == 0) {
      return i;
    }
  }
  return -1;
}

// An absent name and an entry with nothing after its '=' both give an empty string; IndexOfName
// tells them apart.
std::string TStrings::Values(std::string_view name) const {
  const int index = IndexOfName(name);
  return index < 0 ? std::string() : ValueFromIndex(index);
}

// An empty value deletes the entry instead of storing "name=". If several entries share the name,
// only the first is changed or deleted.
void TStrings::SetValue(std::string_view name, std::string_view value) {
  const int index = IndexOfName(name);
  std::string entry = std::string(name) + "=" + std::string(value);
  if (!value.empty()) {
    if (index < 0) {
      Add(entry);
    } else {
      Put(index, entry);
    }
  } else if (index >= 0) {
    Delete(index);
  }
}

void TStrings::AddStrings(const TStrings& strings) {
  BeginUpdate();
  for (int i = 0; i < strings.Count(); ++i) AddObject(strings.Get(i), strings.GetObject(i));
  EndUpdate();
}

void TStrings::Assign(const TStrings& source) {
  // Clearing would otherwise empty the source before it is copied.
  if (&source == this) return;
  BeginUpdate();
  Clear();
  AddStrings(source);
  EndUpdate();
}

// Compares the strings exactly and in order, whatever CompareStrings would treat as equal, and
// leaves the objects out.
bool TStrings::Equals(const TStrings& other) const {
  if (Count() != other.Count()) return false;
  for (int i = 0; i < Count(); ++i) {
    if (Get(i) != other.Get(i)) return false;
  }
  return true;
}

void TStrings::LoadFromFile(const std::filesystem::path& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) throw EInOutError("Cannot open file \"" + fileName.string() + "\"");
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw EInOutError("Cannot read file \"" + fileName.string() + "\"");
  std::string_view text = content;
  // The mark is dropped so that it does not become part of the first string. SaveToFile does not
  // write one back.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  SetText(text);
}

void TStrings::SaveToFile(const std::filesystem::path& fileName) const {
  std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
  if (!out) throw EInOutError("Cannot create file \"" + fileName.string() + "\"");
  const std::string text = Text();
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  // Closing flushes the buffer, so a late write error shows in the test that follows; the
  // destructor would not report it.
  out.close();
  if (!out) throw EInOutError("Cannot write file \"" + fileName.string() + "\"");
}

void TStrings::BeginUpdate() {
  // Only the step from 0 to 1 reports a state change, and in EndUpdate only the step back to 0. An
  // EndUpdate without a matching BeginUpdate is ignored.
  if (updateCount_++ == 0) SetUpdateState(true);
}

void TStrings::EndUpdate() {
  if (updateCount_ > 0 && --updateCount_ == 0) SetUpdateState(false);
}

int TStrings::CompareStrings(std::string_view a, std::string_view b) const {
  return AnsiCompareText(a, b);
}

void TStrings::SetUpdateState(bool) {}

// --- TStringList ------------------------------------------------------------------------------

namespace {
constexpr const char* kIndexError = "List index out of bounds (%d)";
constexpr const char* kSortedError = "Operation not allowed on sorted string list";
constexpr const char* kDuplicateError = "String list does not allow duplicates";
}  // namespace

TStringList::~TStringList() {
  // The handlers go first, so that nothing done while the owned objects are deleted can call one
  // with a list that is being destroyed.
  OnChange = nullptr;
  OnChanging = nullptr;
  if (OwnsObjects) {
    for (auto& item : items_) delete item.object;
  }
}

void TStringList::CheckIndex(int index) const {
  if (index < 0 || index >= Count()) Error(kIndexError, index);
}

void TStringList::Changing() {
  // Silent inside an update, because SetUpdateState has already announced the change when the
  // bracket opened. Changed works the same way for its end.
  if (UpdateCount() == 0 && OnChanging) OnChanging(this);
}

void TStringList::Changed() {
  if (UpdateCount() == 0 && OnChange) OnChange(this);
}

void TStringList::SetUpdateState(bool updating) {
  if (updating) {
    if (OnChanging) OnChanging(this);
  } else {
    if (OnChange) OnChange(this);
  }
}

std::string TStringList::Get(int index) const {
  CheckIndex(index);
  return items_[static_cast<std::size_t>(index)].string;
}

void TStringList::Put(int index, const std::string& s) {
  // A new string could break the sort order, so it is refused here. PutObject has no such test,
  // since objects play no part in the order.
  if (sorted_) Error(kSortedError, -1);
  CheckIndex(index);
  Changing();
  items_[static_cast<std::size_t>(index)].string = s;
  Changed();
}

TObject* TStringList::GetObject(int index) const {
  CheckIndex(index);
  return items_[static_cast<std::size_t>(index)].object;
}

void TStringList::PutObject(int index, TObject* object) {
  CheckIndex(index);
  Changing();
  items_[static_cast<std::size_t>(index)].object = object;
  Changed();
}

// Checks neither the index nor the order; InsertObject and AddObject settle both before calling.
void TStringList::InsertItem(int index, const std::string& s, TObject* object) {
  Changing();
  items_.insert(items_.begin() + index, Item{s, object});
  Changed();
}

void TStringList::Insert(int index, const std::string& s) { InsertObject(index, s, nullptr); }

void TStringList::InsertObject(int index, const std::string& s, TObject* object) {
  if (sorted_) Error(kSortedError, -1);
  // An index equal to the count is allowed and appends.
  if (index < 0 || index > Count()) Error(kIndexError, index);
  InsertItem(index, s, object);
}

void TStringList::Delete(int index) {
  CheckIndex(index);
  Changing();
  // The pointer is saved before the erase and deleted after it, so an object's destructor that
  // looks at the list no longer finds itself there.
  TObject* object = items_[static_cast<std::size_t>(index)].object;
  items_.erase(items_.begin() + index);
  if (OwnsObjects) delete object;
  Changed();
}

void TStringList::Clear() {
  // Clearing an empty list fires no events.
  if (items_.empty()) return;
  Changing();
  std::vector<Item> old;
  // Empties the list before the objects are deleted, for the same reason as in Delete.
  old.swap(items_);
  if (OwnsObjects) {
    for (auto& item : old) delete item.object;
  }
  Changed();
}

int TStringList::Add(const std::string& s) { return AddObject(s, nullptr); }

// An unsorted list just appends and does not consult Duplicates. In a sorted one Find supplies the
// position: the first equal item, or the place where the string belongs.
int TStringList::AddObject(const std::string& s, TObject* object) {
  int index = Count();
  if (sorted_) {
    if (Find(s, index)) {
      switch (Duplicates) {
        case dupIgnore:
          // The new object is not stored, so it does not become the list's to delete; the returned
          // index is that of the entry already there.
          return index;
        case dupError:
          // Error throws, so control does not run on into the next case.
          Error(kDuplicateError, -1);
        case dupAccept:
          // After the equal entries already there, so equal strings keep their order.
          while (index < Count() && CompareStrings(items_[index].string, s) == 0) ++index;
          break;
      }
    }
  }
  InsertItem(index, s, object);
  return index;
}

int TStringList::IndexOf(std::string_view s) const {
  if (!sorted_) return TStrings::IndexOf(s);
  int index = 0;
  return Find(s, index) ? index : -1;
}

// Meaningful only while the items are in CompareStrings order. The index is set even when nothing
// is found: looking for "b" in a, c returns false with index 1, the place to insert it. Among
// equal items it is the first.
bool TStringList::Find(std::string_view s, int& index) const {
  const auto at = std::lower_bound(items_.begin(), items_.end(), s,
                                   [this](const Item& item, std::string_view key) {
                                     return CompareStrings(item.string, key) < 0;
                                   });
  index = static_cast<int>(at - items_.begin());
  return at != items_.end() && CompareStrings(at->string, s) == 0;
}

void TStringList::Exchange(int index1, int index2) {
  CheckIndex(index1);
  CheckIndex(index2);
  Changing();
  // Swaps string and object together, without going through Delete, so owned objects are not
  // freed.
  std::swap(items_[index1], items_[index2]);
  Changed();
}

void TStringList::CustomSort(const TStringListSortCompare& compare) {
  if (items_.size() < 2) return;
  Changing();
  // Sort a permutation, so the comparison can look at the list by index as it stands.
  std::vector<int> order(items_.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  // The sort is stable, so items that compare equal keep their order. For b, c, a the permutation
  // becomes 2, 0, 1, and copying in that order gives a, b, c.
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return compare(*this, a, b) < 0; });
  std::vector<Item> sorted;
  sorted.reserve(items_.size());
  for (int i : order) sorted.push_back(items_[i]);
  items_.swap(sorted);
  Changed();
}

void TStringList::Sort() {
  CustomSort([](const TStringList& list, int a, int b) {
    return list.CompareStrings(list.items_[a].string, list.items_[b].string);
  });
}

void TStringList::SetSorted(bool sorted) {
  if (sorted == sorted_) return;
  // Sorts before the flag is set, so that Find never works on an unsorted list. Duplicates already
  // present stay, whatever Duplicates says, and switching the flag off leaves the order as it is.
  if (sorted) Sort();
  sorted_ = sorted;
}

void TStringList::SetCaseSensitive(bool caseSensitive) {
  if (caseSensitive == caseSensitive_) return;
  caseSensitive_ = caseSensitive;
  // The order depends on the case rule, and without sorting again the binary search in Find would
  // look by an order the items do not have.
  if (sorted_) Sort();
}

int TStringList::CompareStrings(std::string_view a, std::string_view b) const {
  return caseSensitive_ ? AnsiCompareStr(a, b) : AnsiCompareText(a, b);
}

}  // namespace rtl
