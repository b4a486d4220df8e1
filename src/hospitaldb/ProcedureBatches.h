#pragma once
// Batch forms of procedures a save calls once a line: each reads a line's named values as its
// procedure does and writes the same row, for all lines in a few statements.
#include "components/Connection.h"

#include <QVariant>
#include <QVector>

namespace qx::hospitaldb {

// An assessment line as Pharma_GlobalAssess takes it, with the marks the screen then writes on
// its row: the discount type and rate (both invalid: none), the VAT exemption.
struct CashAssessmentLine {
    QVariantMap values;
    QVariant discountType, discountRate;
    bool vatExempt = false;
};
// Writes the lines as Pharma_GlobalAssess would one by one, all at one moment of the server,
// then their marks in one statement for each distinct mark.
void addCashAssessments(Connection& c, const QVector<CashAssessmentLine>& lines);

// A staged charge-slip line as Pharma_AppendCharge takes it, with its marks; a Null mark is left
// unwritten.
struct ChargePrintRow {
    QVariantMap values;
    bool mdrp = false;
    QVariant scpwdId, s2Id;
};
// Stages the rows as Pharma_AppendCharge would one by one; the mark columns are written only when
// some row carries the mark.
void appendChargePrints(Connection& c, const QVector<ChargePrintRow>& rows);

// Writes credit-advise lines as spCash_SaveCMAdvise would one by one, all at one moment of the
// server.
void addCreditAdvises(Connection& c, const QVector<QVariantMap>& lines);

} // namespace qx::hospitaldb
