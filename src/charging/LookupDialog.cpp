/*
 * The base of the lookup dialogs: a search box, a search button, a result grid, and two option
 * buttons, where 0 closes and 1 takes the selected row. Load runs on showEvent and only once per
 * showing: it clears gLookupResult and runs a first search with searchString_. Unload closes
 * through done, which releases the recordset and clears loaded_, so the next showing loads again.
 * The search, the titles, what a match or selection writes, and the Escape and Down behaviour come
 * from searchRows, headers, takeExactMatch, takeSelection, escapeCloses and downArrowToList.
 */
#include "charging/LookupDialog.h"

#include "charging/modLookup.h"
#include "components/AppError.h"
#include "components/PlatformServices.h"
#include "platform/ErrorHandling.h"
#include "platform/FlexGrid.h"
#include "platform/KeyCodes.h"
#include "platform/PictureButton.h"
#include "platform/Values.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace qx {

LookupDialog::LookupDialog(QWidget* parent) : QDialog(parent) {
    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch->installEventFilter(this);
    // setText does not emit textEdited, so rewriting the text in upper case does not re-enter this
    // handler.
    connect(txtSearch, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString upper = text.toUpper();
        if (upper == text)
            return;
        const int caret = txtSearch->cursorPosition();
        txtSearch->setText(upper);
        txtSearch->setCursorPosition(caret);
    });

    cmdSearch = new PictureButton(this);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    cmdSearch->setPicture(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(16, 16));
    connect(cmdSearch, &QAbstractButton::clicked, this, &LookupDialog::cmdSearch_Click);

    grdLookup = new FlexGrid(this);
    grdLookup->setObjectName(QStringLiteral("grdLookup"));
    grdLookup->setFixedCols(0);
    grdLookup->setSelectionMode(FlexGrid::SelectionMode::ByRow);
    connect(grdLookup, &FlexGrid::keyDown, this, [this](int& keyCode, int) { grdLookup_KeyDown(keyCode); });
    connect(grdLookup, &FlexGrid::keyPress, this, [this](int& keyAscii) { grdLookup_KeyPress(keyAscii); });
    connect(grdLookup, &FlexGrid::dblClick, this, [this] {
        // A double click takes a row only when it lands on a data row and option 1 is enabled.
        if (cmdOptions[1]->isEnabled() && grdLookup->mouseRow() >= grdLookup->fixedRows())
            cmdOptions_Click(1);
    });

    cmdOptions << new QPushButton(this) << new QPushButton(this);
    cmdOptions[0]->setObjectName(QStringLiteral("cmdOptions0"));
    cmdOptions[1]->setObjectName(QStringLiteral("cmdOptions1"));
    connect(cmdOptions[0], &QPushButton::clicked, this, [this] { cmdOptions_Click(0); });
    connect(cmdOptions[1], &QPushButton::clicked, this, [this] { cmdOptions_Click(1); });
}

void LookupDialog::Load() {
    // A second showEvent while still loaded keeps the list and the result as they are.
    if (loaded_)
        return;
    blnExactMatch = false;
    gLookupResult.clear();
    loadControls();
    txtSearch->setText(searchString_);
    runSearch(searchString_);
    loaded_ = true;
}

void LookupDialog::Unload() {
    // A hidden dialog has nothing to close, so only its state is released.
    if (isVisible())
        done(QDialog::Accepted);
    else
        release();
}

void LookupDialog::release() {
    loaded_ = false;
    rows_ = Recordset();
}

void LookupDialog::done(int result) {
    release();
    QDialog::done(result);
}

bool LookupDialog::runSearch(const QString& text) {
    Recordset rows;
    try {
        rows = searchRows(text);
    } catch (const AppError& e) {
        // A search the database refuses leaves the list as it was.
        if (!tellIfDatabaseUnreachable())
            MsgBox(e.description(), vbOKOnly);
        return false;
    }
    // An empty result clears the list and disables the grid and option 1, so Enter and a double
    // click take nothing.
    if (rows.isEmpty()) {
        rows_ = Recordset();
        clearList();
        grdLookup->setEnabled(false);
        cmdOptions[1]->setEnabled(false);
        return false;
    }
    // A single row counts as an exact match: searchString_ becomes its Code and takeExactMatch
    // runs, and the row is still listed below.
    if (rows.recordCount() == 1) {
        rows.moveFirst();
        blnExactMatch = true;
        searchString_ = rows.text(QStringLiteral("Code"));
        takeExactMatch(rows);
    }
    rows_ = rows;
    grdLookup->setEnabled(true);
    cmdOptions[1]->setEnabled(true);
    fillList(rows_);
    setColumnWidths();
    return true;
}

void LookupDialog::fillList(const Recordset& rows) {
    const QStringList titles = headers();
    grdLookup->setRedraw(false);
    // Values are taken by column position, so title c labels recordset column c.
    grdLookup->setRows(rows.recordCount() + 1);
    grdLookup->setCols(titles.size());
    grdLookup->setFixedRows(1);
    for (int c = 0; c < titles.size(); ++c)
        grdLookup->setTextMatrix(0, c, titles[c]);
    for (int r = 0; r < rows.recordCount(); ++r)
        for (int c = 0; c < titles.size(); ++c)
            grdLookup->setTextMatrix(r + 1, c, Text(rows.valueAt(r, c)));
    // The first data row is selected, so Enter takes it at once.
    grdLookup->setRow(1);
    grdLookup->setCol(0);
    grdLookup->setRedraw(true);
}

void LookupDialog::clearList() {
    grdLookup->setRows(1);
    grdLookup->setFixedRows(1);
    grdLookup->setCols(1);
    grdLookup->setTextMatrix(0, 0, QString());
}

void LookupDialog::cmdSearch_Click() {
    if (runSearch(txtSearch->text()))
        grdLookup->setFocus(Qt::OtherFocusReason);
    else
        txtSearch->setFocus(Qt::OtherFocusReason);
}

void LookupDialog::cmdOptions_Click(int index) {
    if (index == 1) {
        const int row = grdLookup->row();
        // Without a data row selected nothing is taken and the dialog stays open.
        if (row < grdLookup->fixedRows() || row >= grdLookup->rows())
            return;
        takeSelection(row);
    }
    Unload();
}

void LookupDialog::grdLookup_KeyDown(int& keyCode) {
    if (keyCode == keys::Back) {
        const QString text = txtSearch->text();
        // Backspace drops the last character of the trimmed text: "AB  " becomes "A". Setting
        // keyCode to 0 keeps the grid from handling the key.
        const int trimmedLength = Trim(text).size();
        if (trimmedLength > 0)
            txtSearch->setText(Left(text, trimmedLength - 1));
        keyCode = 0;
    } else if (keyCode >= 'A' && keyCode <= 'Z') {
        // A letter typed on the list starts a new search text with that letter, replacing the old
        // text.
        txtSearch->setFocus(Qt::OtherFocusReason);
        txtSearch->setText(QString(QChar(keyCode)));
        txtSearch->setCursorPosition(1);
        keyCode = 0;
    }
}

void LookupDialog::grdLookup_KeyPress(int& keyAscii) {
    if (keyAscii == keys::Return && cmdOptions[1]->isEnabled())
        cmdOptions_Click(1);
    else if (keyAscii == keys::Escape && escapeCloses())
        cmdOptions_Click(0);
}

bool LookupDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtSearch && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // While the box has the focus the search button is the default one.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            cmdSearch_Click();
            return true;
        }
        // Down moves to the list only where downArrowToList allows it; otherwise the box handles
        // the key.
        if (key->key() == Qt::Key_Down && downArrowToList()) {
            grdLookup->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void LookupDialog::keyPressEvent(QKeyEvent* event) {
    // Escape is swallowed here so that QDialog does not reject the dialog.
    if (event->key() == Qt::Key_Escape && !escapeCloses()) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void LookupDialog::showEvent(QShowEvent* event) {
    // The list is filled before the dialog is first painted, and focusOnShow runs after the base
    // show.
    Load();
    QDialog::showEvent(event);
    focusOnShow();
}


} // namespace qx
