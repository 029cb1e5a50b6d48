#pragma once

#include <QString>

namespace zerv {

class Database;

// Which model a file is, so that a snapshot can tell whose it is: one row of the model's table
// tblModelIdentity, a random id, the name of the model file (for the messages) and the file
// itself (its device and inode) it was last opened as. A snapshot is a copy of the whole file, so
// it carries the identity of the model it was taken of.
//
// A copy of a model file made outside the program is another model: it carries the original's
// identity in another file under another name, and its first writable open gives it one of its
// own. A model renamed in its folder is still the same file, and a model moved to another folder
// (or reached under another path) keeps its name: both keep their identity.
struct ModelIdentity
{
    QString id;
    QString fileName;
    // "device:inode" of the file; empty where not known (files of older programs).
    QString node;

    bool isKnown() const { return !id.isEmpty(); }
    bool operator==(const ModelIdentity &other) const = default;
};

namespace ModelIdentities {

inline constexpr char kTable[] = "tblModelIdentity";

// The identity the file holds; not known when it holds none (a file of an older program, a
// snapshot of a model that was only ever opened read-only).
ModelIdentity read(Database &db);
// A new identity for the model file at that path (its node empty while it does not exist).
ModelIdentity fresh(const QString &modelFile);
// Replaces what the file holds (the table is made when missing). Throws DbError.
void write(Database &db, const ModelIdentity &identity);
// Gives a writable model file its own identity when it has none or holds another file's (a copy),
// and keeps the name and node of a model renamed or moved up to date: what the open of modelFile
// does. Throws DbError.
void makeOwn(Database &db, const QString &modelFile);

} // namespace ModelIdentities

} // namespace zerv
