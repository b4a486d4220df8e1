/*
 * Builds and runs the modal search-and-pick dialog used by every picker. The constructor lays out
 * the optional caption, search box, grid and buttons. Each change of the search text calls the
 * spec's row function and refills the grid. A row is taken only through takeCurrent, which stores
 * it in chosen_ and accepts. pick and pickKey cover one dialog's whole life: set the text, show it
 * modally, read the choice.
 */
#include "suite/PickListDialog.h"
#include "components/PlatformServices.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qx::suite {

PickListDialog::PickListDialog(PickListSpec spec, QWidget* parent) : QDialog(parent), spec_(std::move(spec)) {
    setWindowTitle(spec_.title);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    lblCaption = new QLabel(spec_.caption, this);
    lblCaption->setVisible(!spec_.caption.isEmpty());
    layout->addWidget(lblCaption);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(tr("Search:"), this));
    txtSearch = new QLineEdit(this);
    // No column a list is searched on holds more; a longer text (a pasted page) never reaches the
    // database.
    txtSearch->setMaxLength(kPickSearchSize);
    searchRow->addWidget(txtSearch, 1);
    layout->addLayout(searchRow);
    grdList = new QTableWidget(this);
    grdList->setColumnCount(static_cast<int>(spec_.headers.size()));
    grdList->setHorizontalHeaderLabels(spec_.headers);
    grdList->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdList->setSelectionMode(QAbstractItemView::SingleSelection);
    grdList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab goes on to the buttons; the arrows move in the list.
    grdList->setTabKeyNavigation(false);
    grdList->verticalHeader()->setVisible(false);
    grdList->horizontalHeader()->setStretchLastSection(true);
    // Widths beyond the column count are ignored, and columns without a width keep the default.
    for (int c = 0; c < spec_.widths.size() && c < grdList->columnCount(); ++c)
        grdList->setColumnWidth(c, spec_.widths[c]);
    layout->addWidget(grdList, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdOK = new QPushButton(tr("&OK"), this);
    cmdCancel = new QPushButton(tr("&Cancel"), this);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    resize(640, 420);

    // Every keystroke reruns the row function, so each change of the text costs one query.
    connect(txtSearch, &QLineEdit::textChanged, this, [this] { reload(); });
    connect(grdList, &QTableWidget::cellDoubleClicked, this, [this] { takeCurrent(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { takeCurrent(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Both widgets are filtered so Enter takes the current row from either one, and arrows typed
    // in the box move the list.
    txtSearch->installEventFilter(this);
    grdList->installEventFilter(this);
}

std::optional<QVariantList> PickListDialog::pick(PickListSpec spec, const QString& search) {
    // The dialog lives on the stack for this call only, so whatever the row function captures just
    // has to outlive this call.
    PickListDialog dialog(std::move(spec), QApplication::activeWindow());
    // The list is filled before the dialog is shown, so it opens already narrowed by the caller's
    // text.
    dialog.setSearchText(search.trimmed());
    showModal(dialog);
    // accept() is called only from takeCurrent, right after chosen_ is set. Esc, the close box and
    // Cancel reject, giving nullopt.
    return dialog.result() == QDialog::Accepted ? dialog.chosen() : std::nullopt;
}

QString PickListDialog::pickKey(PickListSpec spec, const QString& search) {
    const auto row = pick(std::move(spec), search);
    return row ? row->value(0).toString().trimmed() : QString();
}

void PickListDialog::setSearchText(const QString& text) {
    // setText with unchanged text emits no textChanged, so the list is loaded directly here. For
    // example, an empty search on a new dialog, whose box is already empty, takes this branch.
    if (txtSearch->text() == text)
        reload();
    else
        txtSearch->setText(text);  // reloads through textChanged
    // The text is selected so the first key typed replaces the caller's text.
    txtSearch->selectAll();
}

int PickListDialog::rowCount() const {
    return grdList->rowCount();
}

void PickListDialog::selectRow(int row) {
    if (row >= 0 && row < grdList->rowCount())
        grdList->setCurrentCell(row, 0);
}

void PickListDialog::reload() {
    // A spec with no row function shows an empty list.
    rows_ = spec_.rows ? spec_.rows(txtSearch->text().trimmed()) : Recordset();
    grdList->setRowCount(rows_.recordCount());
    const int shown = grdList->columnCount();
    for (int r = 0; r < rows_.recordCount(); ++r)
        for (int c = 0; c < shown; ++c) {
            // Header columns past the recordset's fields show blank, and null values show as empty
            // text.
            const QVariant v = c < rows_.fieldCount() ? rows_.valueAt(r, c) : QVariant();
            grdList->setItem(r, c, new QTableWidgetItem(v.isNull() ? QString() : v.toString()));
        }
    if (spec_.widths.isEmpty())
        grdList->resizeColumnsToContents();
    // With the flag set and nothing typed, no row is current. takeCurrent then sees row -1, so
    // Enter or OK leave the dialog open.
    if (spec_.currentOnlyWhenSearched && txtSearch->text().trimmed().isEmpty())
        grdList->setCurrentCell(-1, -1);
    else
        selectRow(0);
}

void PickListDialog::takeCurrent() {
    const int row = grdList->currentRow();
    if (row < 0 || row >= rows_.recordCount())
        return;  // nothing to take: the list stays open
    // rows_ holds every field, so hidden fields beyond the headers come back with the row.
    chosen_ = rows_.row(row);
    accept();
}

bool PickListDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            takeCurrent();
            // Returning true consumes the key, so the dialog's own Enter handling does not also
            // run.
            return true;
        case Qt::Key_Down:
        case Qt::Key_Up:
        case Qt::Key_PageDown:
        case Qt::Key_PageUp:
            // From the search box, navigation keys are handed to the grid, so the user moves
            // through the list while typing. In the grid they fall through to its own handling.
            if (watched == txtSearch) {
                QApplication::sendEvent(grdList, event);
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace qx::suite
