#include "ui/DialogWindow.h"

namespace sky {

void DialogWindow::Describe(TypeBuilder<DialogWindow>& t) {
    t.Base<MonoBehaviour>();
    t.Method("CloseDialogWindow", &DialogWindow::CloseDialogWindow);
}

void DialogWindow::StartShowDialog(DialogHolder*) {}

void DialogWindow::CloseDialogWindow() {}

}  // namespace sky
