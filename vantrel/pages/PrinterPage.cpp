// Printer page: the transaction switch's caption follows its state.
#include "MainDlgU.h"

namespace vantrel {

void TForm1::UpdateTransactionButton(int button) {
    if (button < 0) return;
    if (IsDown(Def(button).name))
        SetCaption(button, "End Transaction", kCaptionRed);
    else
        SetCaption(button, "Start Transaction", kCaptionGreen);
}

}  // namespace vantrel
