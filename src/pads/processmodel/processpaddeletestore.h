#pragma once

#include <QString>

namespace zerv {

// What becomes of a symbol the user deletes from the process pad.
enum class PadDeleteOutcome {
    Remove, // it leaves the pad (its model rows, if any, have gone)
    Keep,   // the user said No, or the model could not be changed: it stays, and so does the model
};

// Takes a deleted process pad symbol's rows out of the model shown (the Top Process and department
// of session()): each class by its own rule, always by the record the symbol was drawn from (its
// user name), then the symbol's links of that model. A symbol not drawn from the model (an empty
// user name) only leaves the pad. Questions and messages go through the prompt interface; every
// delete runs in one transaction, and a failure throws with nothing changed.
class ProcessPadDeleteStore
{
public:
    // The caption the audit rows name; the pad's own by default.
    void setCaption(const QString &caption) { m_caption = caption; }

    // The delete of one symbol of the class drawn as record (neither the department box nor the
    // Top Process: those empty the pad and leave the model alone).
    PadDeleteOutcome deleteSymbol(const QString &className, const QString &record);

    // The class deleters, inside the caller's transaction; deleteSymbol has asked their questions.
    // A process leaves the department's model of top; purge also takes it out of the catalogue.
    void DeleteProcessSymbol(const QString &dept, const QString &top, const QString &name, bool purge);
    void DeleteTextNote(const QString &diagram, const QString &note);
    void DeleteKPISymbol(const QString &top, const QString &name);
    void DeleteCustomerSymbol(const QString &top, const QString &name);
    void DeleteSupplierSymbol(const QString &dept, const QString &top, const QString &name);
    void DeleteResourceSymbol(const QString &dept, const QString &top, const QString &name);
    void DeleteISITSymbol(const QString &dept, const QString &top, const QString &title);
    void DeleteStakeholderSymbol(const QString &top, const QString &name);
    void DeleteStoreSymbol(const QString &top, const QString &name);
    void DeleteDecisionSymbol(const QString &top, const QString &key);
    void DeleteDocumentSymbol(const QString &top, const QString &name);
    void DeleteLaneOwnerSymbol(const QString &dept, const QString &top, const QString &owner);
    // A lane's start or end point takes its lane's row.
    void DeleteLanePoint(const QString &top, const QString &className, const QString &name);

    // The link events: a swim lane by its start point's name; any other link by its two ends'
    // names, stored in either direction, in the model of top only. Each runs in a transaction of
    // its own and answers the rows removed.
    int DeleteSwimLane(const QString &top, const QString &startName);
    int DeleteLinkRelations(const QString &top, const QString &source, const QString &destination);

private:
    QString caption() const;
    // Marks (or removes) the links of the model of top that start or end at name.
    int markRelations(const QString &top, const QString &name, const QString &sourceAudit, const QString &destAudit,
                      const QString &auditKey, bool remove);

    QString m_caption;
};

} // namespace zerv
