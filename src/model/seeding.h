#pragma once

#include <QString>

namespace zerv {

class Database;

// Brings a perspectives table of exactly four rows up to six: the two spare perspectives are
// added and the four standard rows get their key word and picture. Throws DbError.
void AddSparePerspectives();

// Writes the six perspectives a new model starts with into an empty perspectives table of that
// file: titled by their key words ("Economic" ... "Spare 2") with the blank picture, as
// AddSparePerspectives leaves an older model. A table that holds rows is left alone. Throws DbError.
void writeStandardPerspectives(Database &db);

// The perspective key word for a score card symbol class ("KPI Economic" gives "Economic"),
// "No" when there is none, empty when the perspectives table is empty. Throws DbError.
QString GetQuadrantKey(const QString &symbolClass);
// The title the user gave the perspective of a key word, "No" or empty as above; a text that is no
// key word, or whose key word no row has, finds the perspective of that title (trimmed, letter case
// ignored), since KPIs hold the title. Throws DbError.
QString GetQuadrantTitle(const QString &keyWord);

// Adds one row with no field set to each of the 28 tables that windows expect to hold a row,
// when it is empty. A table that refuses is passed over.
void SeedEmptyTables();

} // namespace zerv
