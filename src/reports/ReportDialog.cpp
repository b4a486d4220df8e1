/*
 * A base dialog that the report choosers build on, with free helpers for the report window. It
 * holds the ReportType value that openers set before calling Form_Load. It builds the shared
 * widgets: date pickers set to now, an editable shift list inside a disabled frame, and buttons
 * that are not auto-default. It runs each report step through one error path, so a failure is
 * reported and false comes back. The report window gets its code through setWhatReport before it
 * is shown, whether modal or modeless.
 */
#include "reports/ReportDialog.h"

#include "charging/frmView.h"
#include "components/AppError.h"
#include "components/PlatformServices.h"
#include "components/ModalShowingCheck.h"
#include "platform/DatePicker.h"
#include "platform/ErrorHandling.h"
#include "platform/TypedValues.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace qx {

ReportDialog::ReportDialog(QWidget* parent) : QDialog(parent) {
    // Closing destroys the dialog, so an opener holding a QPointer to it sees null afterwards and
    // builds a new one.
    setAttribute(Qt::WA_DeleteOnClose);
}

DatePicker* ReportDialog::todayPicker(const QString& name, Latest latest) {
    auto* picker = new DatePicker(this);
    picker->setObjectName(name);
    // Latest::Open sets no maximum, so any later day can be picked. The maximum is set before the
    // value, so setting now never falls outside the range.
    if (latest == Latest::Today)
        picker->setMaxDate(QDate::currentDate());
    picker->setValue(QDateTime::currentDateTime());
    return picker;
}

QComboBox* ReportDialog::shiftList(const QString& name) {
    auto* list = new QComboBox(this);
    list->setObjectName(name);
    // Editable so a shift can be typed as well as picked; typedShift checks whatever text ends up
    // there.
    list->setEditable(true);
    list->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    // No entry is selected and the text is blanked, so the list starts empty rather than on "1".
    list->setCurrentIndex(-1);
    list->setEditText(QString());
    return list;
}

QGroupBox* ReportDialog::shiftFrame(QLabel*& label, QComboBox*& shifts) {
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setEnabled(false);
    auto* row = new QHBoxLayout(frame);
    label = new QLabel(QStringLiteral("&Shift"), frame);
    label->setObjectName(QStringLiteral("Label1"));
    shifts = shiftList(QStringLiteral("cboShift"));
    // The list is created with the dialog as parent and then moved into the frame, so disabling
    // the frame disables the list too.
    shifts->setParent(frame);
    // As the label's buddy, the list takes the focus when Alt+S is pressed.
    label->setBuddy(shifts);
    row->addWidget(label);
    row->addWidget(shifts, 1);
    return frame;
}

std::optional<QString> ReportDialog::typedShift(QComboBox* shifts) {
    std::optional<QString> shift = TypedShift(shifts->currentText());
    if (!shift) {
        // A list inside a disabled frame cannot take the focus, so no box is passed in that case.
        QWidget* box = shifts->parentWidget() && !shifts->parentWidget()->isEnabled() ? nullptr : shifts;
        RefuseTyped(box, QStringLiteral("Shift is invalid."));
    }
    return shift;
}

QPushButton* ReportDialog::dialogButton(const QString& name, const QString& caption) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

QHBoxLayout* ReportDialog::generateCloseRow(QPushButton*& generate, QPushButton*& close,
                                            const std::function<void()>& onGenerate, const std::function<void()>& onClose) {
    generate = dialogButton(QStringLiteral("cmdGenerate"), QStringLiteral("&Generate Report"));
    generate->setDefault(true);  // Enter in the dialog's boxes asks for the report
    close = dialogButton(QStringLiteral("cmdClose"), QStringLiteral("&Close"));
    // Both connections use the dialog as context, so the handlers stop being called once the
    // dialog is destroyed.
    connect(generate, &QPushButton::clicked, this, onGenerate);
    connect(close, &QPushButton::clicked, this, onClose);
    auto* row = new QHBoxLayout;
    // The stretch pushes both buttons to the right end of the row.
    row->addStretch(1);
    row->addWidget(generate);
    row->addWidget(close);
    return row;
}

void ReportDialog::showReport(qint16 code) {
    ReportWindow().setWhatReport(code);
    qx::showModal(ReportWindow());
}

// Forwards to RunTellingFailure, which forwards to tellingErrors, so both share one error path.
bool ReportDialog::guarded(const std::function<void()>& step) { return RunTellingFailure(step); }

bool RunTellingFailure(const std::function<void()>& step) { return tellingErrors(step); }

void ShowReportModeless(qint16 code) {
    frmView& window = ReportWindow();
    if (window.isVisible())
        window.hide();
    window.setWhatReport(code);
    // Shown modeless, it passes the check every showing passes.
    if (!MayShowWindow(window))
        return;
    // Raising and activating it brings a window that was already open in front of the main window.
    window.show();
    window.raise();
    window.activateWindow();
}

QString ChosenId(const QComboBox& list) {
    // An index below zero means no entry is chosen, for example after setCurrentIndex(-1), so the
    // result is empty. Otherwise the result is the chosen item's user data as a string.
    return list.currentIndex() < 0 ? QString() : list.currentData().toString();
}

} // namespace qx
