/*
 * Helpers the charging screens share around their patient look-up boxes. KeepBoxOnLoadedPatient
 * attaches a guard object to a line edit as its child. The guard tracks the user's own edits and
 * the focus-out events of the box and its find button, and writes the loaded patient's text back
 * when the user leaves the stop with a typed text. PatientOfBox finds that guard among the box's
 * children so that it answers with the loaded patient rather than the typed text. The remaining
 * functions keep no state: they handle key presses, run the admission find that writes back the
 * picker's answer, fill the visit banner and blink the out-patient price label.
 */
#include "charging/PatientLookupBoxes.h"

#include "components/OutpatientFile.h"
#include "platform/ErrorHandling.h"
#include "platform/Values.h"
#include "shell/clsPatient.h"

#include <QApplication>
#include <QChar>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace qx {

namespace {
// Parented to the box through QObject, so it lives and dies with the box; edited_ marks a current
// text that came from the user's typing rather than from a setText by the screen.
class LoadedPatientBoxGuard : public QObject {
public:
    LoadedPatientBoxGuard(QLineEdit& box, QWidget* findButton, std::function<QString()> loaded)
        : QObject(&box), box_(box), findButton_(findButton), loaded_(std::move(loaded)) {
        // Watching the find button as well lets a focus move from the box to the button, or back,
        // count as staying on the same stop.
        box.installEventFilter(this);
        if (findButton)
            findButton->installEventFilter(this);
        // Only what the user typed is put back; a text the screen writes stands.
        connect(&box, &QLineEdit::textEdited, this, [this](const QString& text) {
            editedText_ = text;
            edited_ = true;
        });
        // When the screen later writes a different text with setText, that text differs from the
        // last typed one, so edited_ is cleared and no restore follows; a textChanged that carries
        // the user's own text leaves the mark set.
        connect(&box, &QLineEdit::textChanged, this, [this](const QString& text) {
            if (text != editedText_)
                edited_ = false;
        });
    }

    QString patient() const {
        // The loaded patient wins over whatever is in the box; the box's text is used only while
        // loaded() trims to empty. For example, loaded " A1 " with "XYZ" typed gives "A1".
        const QString loaded = Trim(loaded_());
        return loaded.isEmpty() ? Trim(box_.text()) : loaded;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The box and its find button are one stop: the text is put back when the focus leaves
        // both, whichever had it last.
        if ((watched == &box_ || watched == findButton_) && event->type() == QEvent::FocusOut) {
            // A focus lost to another window or to a popup is not a departure from the stop, so a
            // picker or message box opened by the find keeps the text it runs on.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            const bool leftTheWindow = reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
            // The widget that now has the focus is compared with the box and the button, so moving
            // between those two never triggers a restore.
            QWidget* to = QApplication::focusWidget();
            const bool staysOnTheStop = (findButton_ && to == findButton_) || to == &box_;
            if (edited_ && !leftTheWindow && !staysOnTheStop)
                restore();
        }
        // Always returns false, so the box and the button still receive every event as usual.
        return false;
    }

private:
    void restore() {
        const QString loaded = loaded_();
        // Nothing is written while nobody is loaded, or when the box already shows the loaded
        // value apart from surrounding spaces; setText then fires textChanged, which clears
        // edited_.
        if (!loaded.isEmpty() && Trim(box_.text()) != Trim(loaded))
            box_.setText(loaded);
    }

    QLineEdit& box_;
    QWidget* findButton_;
    std::function<QString()> loaded_;
    QString editedText_;
    bool edited_ = false;
};
} // namespace

void KeepBoxOnLoadedPatient(QLineEdit& box, QWidget* findButton, std::function<QString()> loaded) {
    // The object needs no owner here, because its QObject parent is the box.
    new LoadedPatientBoxGuard(box, findButton, std::move(loaded));
}

QString PatientOfBox(const QLineEdit& box) {
    // Only the box's direct children are searched and the first guard found answers; a box never
    // passed to KeepBoxOnLoadedPatient falls back to its trimmed text.
    for (QObject* child : box.children())
        if (const auto* guard = dynamic_cast<const LoadedPatientBoxGuard*>(child))
            return guard->patient();
    return Trim(box.text());
}

void LookupBoxKeyPress(int& keyAscii, const std::function<void()>& lookUp) {
    // Enter is swallowed by setting the code to 0 before the look-up runs; any other code is
    // upper-cased, so 97 ('a') becomes 65 ('A').
    if (keyAscii == 13) {
        keyAscii = 0;
        lookUp();
        return;
    }
    keyAscii = QChar(keyAscii).toUpper().unicode();
}

AdmissionFind FindAdmissionInBox(InpatientFile::Patient& patient, InpatientRoster::InpatientList& picker,
                                 QLineEdit& box) {
    QString text = box.text();
    // The box's text is copied into a local passed by reference, so the picker's answer lands
    // there first and reaches the box only through the comparison below.
    const AdmissionFind found = FindAdmission(patient, picker, text);
    // Only a changed text is written back: the box's change event enables the find again.
    if (text != box.text())
        box.setText(text);
    return found;
}

void VisitBanner::showVisit(const OutpatientFile::OPDPatient& visit) const {
    // Every optional label goes through this lambda: a null field is skipped, and the value is
    // wrapped in prefix and suffix.
    const auto show = [this](auto* field, const QString& value) {
        if (field)
            field->setText(prefix + value + suffix);
    };
    // visitBox is dereferenced without a null test, so every banner that calls this must set it.
    visitBox->setText(visit.OPDNumber());
    show(name, visit.PatientName());
    show(hospitalNumber, visit.HospitalNumber());
    show(sex, Left(visit.Sex(), 1));
    show(age, visit.Age());
    show(doctorCode, visit.DoctorCode());
    show(doctor, visit.Doctor());
    // The account number and name are shown bare, without prefix and suffix.
    if (accountNumber)
        accountNumber->setText(visit.AccountNumber());
    if (accountName)
        accountName->setText(visit.AccountName());
}

void VisitBanner::showNewVisit(const clsPatient& patient) const {
    // Unlike showVisit, this dereferences visitBox and all four patient fields without null tests,
    // and it leaves the doctor and account fields untouched.
    visitBox->setText(QStringLiteral("NEW"));
    name->setText(prefix + patient.PatientName() + suffix);
    hospitalNumber->setText(prefix + patient.HospitalNumber() + suffix);
    sex->setText(prefix + Left(patient.Sex(), 1) + suffix);
    age->setText(prefix + patient.Age() + suffix);
}

void SetOutPriceBlink(QTimer& timer, QLabel& label, bool on) {
    // Turning the blink on while the timer is running leaves it running; turning it off stops the
    // timer before hiding the label, so no later tick shows it again.
    if (on) {
        if (!timer.isActive())
            timer.start();
        return;
    }
    timer.stop();
    label.hide();
}

void BlinkOutPriceLabel(QLabel& label) {
    // Each tick inverts the label's visibility; the toggle is wrapped in ignoringErrors.
    ignoringErrors([&] { label.setVisible(label.isHidden()); });
}

} // namespace qx
