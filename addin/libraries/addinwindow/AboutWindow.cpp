/*
 * Registers a drawing function under "about" during static initialization, so the name is known
 * before main looks it up; the form is shown before its snapshot is taken.
 */
#include "AddinWindowRegistry.h"
#include "addin/forms/TQRVFormFactory.h"
#include "addin/sourcesafe/TFrmAbout.h"

namespace qrv::addinwindow {
namespace {

const TRegisterWindow about("about",
                            [](const std::vector<std::string>&, const std::filesystem::path& png) {
                              TFormPtr<TFrmAbout> form = QRVFormFactory()->CreateFrmAbout();
                              form->Show();
                              SaveSnapshot(form.get(), png);
                            });

}  // namespace
}  // namespace qrv::addinwindow
