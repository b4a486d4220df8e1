#pragma once
#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

namespace qx::test {

// Moments at which tests print what carries a time, pinned so that no print-out depends on when
// the test runs: one in the morning and one in the afternoon of the same day.
inline QDateTime morningPrintMoment() { return QDateTime(QDate(2026, 3, 14), QTime(9, 5, 7)); }
inline QDateTime afternoonPrintMoment() { return QDateTime(QDate(2026, 3, 14), QTime(14, 5, 7)); }

// A PDF print-out as text, laid out as printed.
inline QString printedText(const QString& pdf) {
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.waitForFinished(30000));
    return QString::fromUtf8(text.readAllStandardOutput());
}

// A PDF print-out as text for a golden file: laid out on a fixed pitch, so that where a field
// starts depends on where it is printed, not on how wide another field's glyphs are (a printed
// "PM" is wider than an "AM" and would move the whole page by a column).
inline QString printedGoldenText(const QString& pdf) {
    QProcess text;
    text.start(QStringLiteral("pdftotext"),
               {QStringLiteral("-layout"), QStringLiteral("-fixed"), QStringLiteral("5"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.waitForFinished(30000));
    return QString::fromUtf8(text.readAllStandardOutput());
}

// The texts of the PDF print-outs in `folder`, in order of their file names, laid out as printed
// (or for golden files).
inline QStringList printedTexts(const QString& folder, QString (*asText)(const QString&) = printedText) {
    QStringList texts;
    const QDir dir(folder);
    for (const QString& file : dir.entryList(QDir::Files, QDir::Name))
        texts << asText(dir.filePath(file));
    return texts;
}

} // namespace qx::test
