/*
 * Exercises TStringList as a text container, as a list of name and value pairs, as a sorted list
 * and as a holder of objects. Most tests fill a list, then compare its whole content through the
 * Items helper, so a wrong order shows as well as a wrong entry. Other tests follow side effects:
 * which objects get deleted, how often the change events fire and what a file holds after saving.
 * The fixture near the end supplies a folder for the load and save test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "ListItems.h"
#include "rtl/Exception.h"
#include "rtl/StringList.h"

namespace {

using namespace rtl;
using namespace rtl::testing;

TEST(StringList, TextSplitsOnEveryLineEndingAndJoinsWithCrLf) {
  struct Case {
    std::string text;
    Lines lines;
  };
  // A break ends a line and does not start another, so "a\r\n" is one line and "\r\n" is one empty
  // line. Blanks and tabs inside a line are kept.
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\n", {"a"}},
      {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"a\n\nb", {"a", "", "b"}},
      {"a\r\n\r\n", {"a", ""}},
      {"a\n\rb", {"a", "", "b"}},  // LF CR is two breaks
      {"\r\n", {""}},
      {" x \r\n\ty", {" x ", "\ty"}},
  };
  for (const auto& c : cases) {
    TStringList list;
    list.SetText(c.text);
    EXPECT_EQ(Items(list), c.lines) << c.text;
  }
  TStringList list;
  list.SetText("a\nb\rc");
  // Text normalizes the breaks and also ends the last line with CR LF, although the input had no
  // break there.
  EXPECT_EQ(list.Text(), "a\r\nb\r\nc\r\n");
}

TEST(StringList, CommaTextQuotesWhatNeedsItAndRoundTrips) {
  struct Case {
    Lines items;
    std::string commaText;
  };
  // Blanks, tabs, commas and quotes force quoting, and inner quotes are doubled. A single empty
  // item is written as a pair of quotes, which tells it from an empty list.
  const Case cases[] = {
      {{"a", "b", "c"}, "a,b,c"},
      {{"a b", "c"}, "\"a b\",c"},
      {{"x,y", "say \"hi\""}, "\"x,y\",\"say \"\"hi\"\"\""},
      {{"", "z"}, "\"\",z"},
      {{""}, "\"\""},
      {{"tab\there"}, "\"tab\there\""},
      {{"Ä,Ö"}, "\"Ä,Ö\""},
      {{}, ""},
  };
  for (const auto& c : cases) {
    TStringList list;
    for (const auto& s : c.items) list.Add(s);
    EXPECT_EQ(list.CommaText(), c.commaText);
    TStringList back;
    back.SetCommaText(c.commaText);
    EXPECT_EQ(Items(back), c.items) << c.commaText;
  }
}

TEST(StringList, CommaTextParsing) {
  struct Case {
    std::string text;
    Lines items;
  };
  // Two commas in a row enclose an empty item, but a trailing comma adds none. A closing quote
  // ends its item even without a separator, so "a"b gives two.
  const Case cases[] = {
      {"a b,c", {"a", "b", "c"}},  // blanks outside quotes separate items
      {"  a , b  ", {"a", "b"}},
      {"a,,b", {"a", "", "b"}},
      {"a,", {"a"}},
      {"\"unterminated", {"unterminated"}},
      {"\"a\"b", {"a", "b"}},
  };
  for (const auto& c : cases) {
    TStringList list;
    list.SetCommaText(c.text);
    EXPECT_EQ(Items(list), c.items) << c.text;
  }
  TStringList list;
  list.Delimiter = ';';
  list.QuoteChar = '\'';
  list.SetDelimitedText("a;'b;c';'it''s'");
  EXPECT_EQ(Items(list), (Lines{"a", "b;c", "it's"}));
  EXPECT_EQ(list.DelimitedText(), "a;'b;c';'it''s'");
  // CommaText ignores the delimiter and quote set above: with a comma and double quotes, neither
  // b;c nor it's needs quoting.
  EXPECT_EQ(list.CommaText(), "a,b;c,it's");
}

TEST(StringList, NamesAndValues) {
  TStringList list;
  list.SetText("Path=C:\\Work\nempty=\nnovalue\nKey=a=b");
  EXPECT_EQ(list.Names(0), "Path");
  // A line without an equals sign has no name, so it can't be found by name either.
  EXPECT_EQ(list.Names(2), "");
  EXPECT_EQ(list.Values("path"), "C:\\Work");
  // The first equals sign splits the line; later ones belong to the value.
  EXPECT_EQ(list.Values("key"), "a=b");
  EXPECT_EQ(list.Values("missing"), "");
  EXPECT_EQ(list.IndexOfName("EMPTY"), 1);
  EXPECT_EQ(list.IndexOfName("novalue"), -1);
  list.SetValue("PATH", "D:\\");
  // The whole line is rewritten, so the name takes the spelling passed to SetValue.
  EXPECT_EQ(list[0], "PATH=D:\\");
  list.SetValue("New", "1");
  EXPECT_EQ(list[4], "New=1");
  // Setting an empty value deletes the line, which takes the count from five to four. The line
  // "empty=" from the text stays, as it was not set this way.
  list.SetValue("key", "");
  EXPECT_EQ(list.IndexOfName("key"), -1);
  EXPECT_EQ(list.Count(), 4);
}

TEST(StringList, SortedListsInsertInOrderAndHandleDuplicates) {
  TStringList list;
  list.SetSorted(true);
  for (const char* s : {"pear", "Apple", "fig", "banana", "apple"}) list.Add(s);
  EXPECT_EQ(Items(list), (Lines{"Apple", "banana", "fig", "pear"}));  // dupIgnore, no case
  EXPECT_EQ(list.IndexOf("FIG"), 2);
  EXPECT_EQ(list.IndexOf("kiwi"), -1);
  int at = -1;
  EXPECT_FALSE(list.Find("cherry", at));
  // When nothing is found, the index tells where the string would go: cherry belongs after banana
  // at 1, so at 2.
  EXPECT_EQ(at, 2);
  EXPECT_EQ(list.Add("APPLE"), 0);  // ignored: the existing index
  // Inserting at a chosen position could break the order that Find depends on, so a sorted list
  // refuses it.
  EXPECT_THROW(list.Insert(0, "x"), EStringListError);

  list.Duplicates = dupAccept;
  list.Add("APPLE");
  // An accepted duplicate goes after the entry it equals.
  EXPECT_EQ(Items(list), (Lines{"Apple", "APPLE", "banana", "fig", "pear"}));

  list.Duplicates = dupError;
  try {
    list.Add("Fig");
    FAIL();
  } catch (const EStringListError& e) {
    EXPECT_EQ(e.Message(), "String list does not allow duplicates");
  }

  TStringList sensitive;
  sensitive.SetCaseSensitive(true);
  sensitive.SetSorted(true);
  for (const char* s : {"b", "B", "a", "A"}) sensitive.Add(s);
  // Case decides only between otherwise equal strings, lower before upper. Plain byte order would
  // give A, B, a, b.
  EXPECT_EQ(Items(sensitive), (Lines{"a", "A", "b", "B"}));
  EXPECT_EQ(sensitive.IndexOf("a"), 0);
  EXPECT_EQ(sensitive.IndexOf("B"), 3);
}

TEST(StringList, SortAndCustomSortCarryObjects) {
  TStringList list;
  TObject one, two, three;
  list.AddObject("Zeta", &one);
  list.AddObject("älpha", &two);
  list.AddObject("beta", &three);
  list.Sort();
  // The umlaut sorts after Z, so the order is not that of a dictionary.
  EXPECT_EQ(Items(list), (Lines{"beta", "Zeta", "älpha"}));
  EXPECT_EQ(list.Objects(0), &three);
  list.CustomSort([](const TStringList& l, int a, int b) {
    return static_cast<int>(l[a].size()) - static_cast<int>(l[b].size());
  });
  // Lengths are in bytes: beta and Zeta have 4, älpha has 6 because ä takes two. The two equal
  // ones keep their order.
  EXPECT_EQ(Items(list), (Lines{"beta", "Zeta", "älpha"}));  // stable for equal lengths
  // Swapping the operands sorts downwards by bytes: the first byte of ä is above b, and b is above
  // Z.
  list.CustomSort([](const TStringList& l, int a, int b) { return l[b].compare(l[a]); });
  EXPECT_EQ(Items(list), (Lines{"älpha", "beta", "Zeta"}));
  EXPECT_EQ(list.Objects(0), &two);
  EXPECT_EQ(list.IndexOfObject(&one), 2);
}

TEST(StringList, EditingAndIndexErrors) {
  TStringList list;
  list.Add("a");
  list.Add("c");
  list.Insert(1, "b");
  // An index equal to the count is allowed and appends.
  list.Insert(3, "d");
  EXPECT_EQ(Items(list), (Lines{"a", "b", "c", "d"}));
  list.Delete(0);
  list.Put(0, "B");
  list.Exchange(0, 2);
  list.Move(0, 1);
  // After the deletion the list is b, c, d; Put makes it B, c, d, Exchange d, c, B, and Move takes
  // d to index 1.
  EXPECT_EQ(Items(list), (Lines{"c", "d", "B"}));
  EXPECT_EQ(list.IndexOf("b"), 2);
  try {
    list.Get(3);
    FAIL();
  } catch (const EStringListError& e) {
    EXPECT_EQ(e.Message(), "List index out of bounds (3)");
  }
  EXPECT_THROW(list.Delete(-1), EStringListError);
  EXPECT_THROW(list.Insert(5, "x"), EStringListError);

  TStringList copy;
  copy.Add("old");
  copy.Assign(list);
  EXPECT_TRUE(copy.Equals(list));
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

// Counts its own destructions, to check which objects a list deletes.
struct TCounted : TObject {
  // The counter is held by reference, so it must outlive the objects that report to it.
  explicit TCounted(int& deaths) : deaths_(deaths) {}
  ~TCounted() override { ++deaths_; }
  int& deaths_;
};

TEST(StringList, OwnedObjectsDieWithTheirEntries) {
  int deaths = 0;
  {
    TStringList list;
    list.OwnsObjects = true;
    list.AddObject("a", new TCounted(deaths));
    list.AddObject("b", new TCounted(deaths));
    list.AddObject("c", new TCounted(deaths));
    list.Delete(0);
    EXPECT_EQ(deaths, 1);
  }
  // Delete freed one object, and the list's destructor the remaining two.
  EXPECT_EQ(deaths, 3);

  // This object lives on the stack, so a list that deleted it would be a serious error. Its own
  // destructor runs after the last check and is not counted there.
  TCounted kept(deaths);
  {
    TStringList list;  // not owning
    list.AddObject("a", &kept);
    list.Clear();
  }
  EXPECT_EQ(deaths, 3);
}

TEST(StringList, ChangeNotificationsAreBatchedByUpdates) {
  TStringList list;
  int changes = 0, changing = 0;
  list.OnChange = [&](TObject* sender) {
    EXPECT_EQ(sender, &list);
    ++changes;
  };
  list.OnChanging = [&](TObject*) { ++changing; };
  list.Add("a");
  list.Add("b");
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(changing, 2);
  // Replacing two lines by three is reported as one change, not one per line.
  list.SetText("x\ny\nz");
  EXPECT_EQ(changes, 3);
  list.BeginUpdate();
  list.Add("1");
  list.Delete(0);
  list.EndUpdate();
  // The two edits between BeginUpdate and EndUpdate add a single notification, taking the count
  // from 3 to 4.
  EXPECT_EQ(changes, 4);
}

class StringListFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("rtl_stringlist_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(StringListFile, LoadAndSave) {
  const auto file = dir_ / "lines.txt";
  {
    std::ofstream out(file, std::ios::binary);
    // Three kinds of line break, a byte order mark and no break after the last line, so that
    // saving has something to normalize.
    out << "\xEF\xBB\xBFone\ntwo\r\nthree\rÄnde";
  }
  TStringList list;
  list.LoadFromFile(file);
  EXPECT_EQ(Items(list), (Lines{"one", "two", "three", "Ände"}));
  list.SaveToFile(file);
  std::ifstream in(file, std::ios::binary);
  std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The byte order mark is not part of the first line and is not written back.
  EXPECT_EQ(saved, "one\r\ntwo\r\nthree\r\nÄnde\r\n");

  try {
    list.LoadFromFile(dir_ / "missing.txt");
    FAIL();
  } catch (const EInOutError& e) {
    EXPECT_NE(e.Message().find("Cannot open file"), std::string::npos);
    EXPECT_NE(e.Message().find("missing.txt"), std::string::npos);
  }
  EXPECT_EQ(list.Count(), 4);  // a failed load keeps what the list held
  EXPECT_THROW(list.SaveToFile(dir_ / "no" / "such" / "dir.txt"), EInOutError);
}

}  // namespace
