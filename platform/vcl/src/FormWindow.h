#pragma once
// The window of a form (private): an optional menu bar at the top and the client area below.

#include <QPointer>
#include <QWidget>

namespace vcl {

class TCustomForm;

class TFormWindow : public QWidget {
 public:
  TFormWindow(QWidget* Parent, Qt::WindowFlags Flags);
  QWidget* Client() const { return client_; }
  QWidget* MenuBar() const { return menuBar_; }
  // Puts a menu bar (a QMenuBar made by the menu code) at the top; nullptr removes it.
  void SetMenuBar(QWidget* Bar);
  int MenuBarHeight() const;
  void LayoutChildren();

 protected:
  void resizeEvent(QResizeEvent* Event) override;

 private:
  QWidget* client_;
  QPointer<QWidget> menuBar_;
};

// For the menu code: the menu bar of a form's window (the form's widget is made if needed).
void SetFormMenuBar(TCustomForm* Form, QWidget* MenuBar);

}  // namespace vcl
