#pragma once
// The demo's sample Delphi projects: their files in the first version and the later versions the
// demo's users check in. Text files have CR LF line breaks, as on the original platform.

#include <string>
#include <vector>

namespace winenv::sample {

struct TSampleFile {
  std::string name;  // "Main.pas"
  std::string content;
};

// $/Sample: the project file, its resource file, three units with forms (About.dfm in the binary
// form) and a unit without form.
std::vector<TSampleFile> SampleProjectFiles();
// $/Reports: a second project that uses the shared unit Utils.pas.
std::vector<TSampleFile> ReportsProjectFiles();

// The later versions.
std::string MainUnitWithCustomerButton();
std::string MainFormWithCustomerButton();
std::string CustomersUnitWithSearch();
std::string CustomersFormWithSearch();
std::string UtilsUnitWithIsoDates();

}  // namespace winenv::sample
