#pragma once
// Technical numbers and dates of an aircraft (table sposobilost): a number
// of some number type (certificate, engine, insurance), optionally with a
// date of some date type that the due-dates overview announces. Records are
// added and deleted, never changed. The write routines check their input as
// the dialog does, run in one transaction without lock retry and report a
// failure under their own label.
#include <QString>

#include "core/db/db.h"
#include "core/db/list_query.h"

namespace velmora {

inline constexpr const char *kTechnicalRecordsWindow = "z_Sposobilost";
inline constexpr const char *kTechnicalRecordsCaption = "Letová spôsobilosť";
inline constexpr const char *kTechnicalRecordDialog = "d_sposobilost";
inline constexpr const char *kTechnicalRecordDialogCaption = "Detail údajov lietadla";
inline constexpr const char *kTechnicalRecordsExport = "letova_sposobilost";
// The question before a record of either aircraft list is deleted.
inline constexpr const char *kDeleteRecordQuestion = "Skutočne si prajete vymazať zvolený záznam?\r";
inline constexpr const char *kDeleteRecordCaption = "Vymazanie záznamu";
inline constexpr const char *kNotDateText = "Zadaná hodnota nie je dátumom.\rZadajte dátum v tvare d.m.rrrr, prosím.";
inline constexpr const char *kTechnicalRecordGone =
    "Údaj lietadla sa v databáze už nenachádza (bol zmazaný na inom počítači).\rZmeny neboli zapísané.";

// The records of one aircraft with its registration and the labels of the
// number type (typ_cisla) and the date type (typ_datumu); the number itself
// is text_.
ListQuery technical_records_list(qint64 aircraftNumber);
// "sposobilost_" + aircraft number: the HTML report's base name.
QString technical_records_report_name(qint64 aircraftNumber);

// What the dialog collects, as typed. The date type and the date are
// optional, each on its own.
struct TechnicalRecordInput {
    qint64 aircraftNumber = 0;  // id_lietadlo
    QString numberTypeId;       // id of typ_cisla
    QString number;             // text_
    QString dateTypeId;         // id of typ_datumu; "" = none
    QString date;               // "d.M.yyyy"; "" = none
};

// "" when the input may be written, else the message that refuses it:
// the number type and the number are required, a date must be a real one,
// the aircraft and the chosen types must exist.
QString check_technical_record(const Db &db, const TechnicalRecordInput &in);

// "Pridat sposobilost": the new row's own key, 0 when nothing was written
// (the user has been told). An empty date type or date is stored empty.
qint64 add_technical_record(const Db &db, const TechnicalRecordInput &in);
// "Zmazanie sposobilost": the caller has asked kDeleteRecordQuestion. True
// when committed; a row already deleted on another PC is told
// (kTechnicalRecordGone) and gives false.
bool delete_technical_record(const Db &db, qint64 key);

}  // namespace velmora
