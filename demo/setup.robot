# Setup.exe in the demo, played unattended: it takes the folder it proposes, its window is
# photographed, and OK installs the add-in for the IDE.
dialog FormMain
  expect edDirectory "C:\Program Files\Quorvane"
  screenshot 00-setup-main-form.png
  press btnOk
end
message "Installation Completed" OK
