#pragma once

#include "pads/processmodel/processpadsave.h"

#include <QSet>
#include <QString>

namespace zerv {

class DiagramSymbol;

// The walks that write the process pad into the model: processes and their placements, the
// Top Process's decomposed mark, and the links between processes, decisions and the elements
// as process_relations rows. Runs inside the pad's save transaction on the department and Top
// Process of session(); any failure throws and the caller rolls the save back. Never shows a
// window: questions and messages go through the prompt interface.
class ProcessPadSaveStore : public ProcessPadSaveWalks
{
public:
    bool SaveModelSymbols(DiagramControl &pad) override;
    void SaveModelRelations(DiagramControl &pad) override;
    void OfferProcessOwnership() override;

    // The caption the audit rows name; the pad's own by default.
    void setCaption(const QString &caption) { m_caption = caption; }

    // Adds or rewrites the process of a symbol and its placement on the department's model.
    // Answers false when the process was left alone (a placeholder, or a deleted row kept).
    bool SaveProcessSymbol(const QString &text, int left, int top, int printOrder);
    void MarkProcessDecomposed(const QString &name);
    // Finds (marks "E") or adds ("A") the row of one link of the current model.
    void SaveProcessRelation(const QString &source, const QString &destination);
    // Removes the current model's rows that name the symbol.
    static void DeleteSymbolRelations(const QString &topProcess, const QString &symbol);

    // Stores a strand style word in the row of the link (source, destination) of the current
    // model, adding the row when the link has none; the pad shows it after the next save.
    static void SetProcessLinkStyle(const QString &style, const QString &source, const QString &destination);

    // Whether the walk met a placeholder it did not save (said once per save).
    bool skippedPlaceholders() const { return !m_skipped.isEmpty(); }

    // Process names are cut once, before they are sought or stored.
    static constexpr qsizetype ProcessNameLength = 200;

private:
    QString caption() const;
    bool isProcessClass(const QString &className) const;
    void relationOfLink(DiagramSymbol *source, DiagramSymbol *destination, bool &warn);
    void skipPlaceholder(const QString &text);

    QString m_caption;
    QSet<QString> m_skipped;
};

} // namespace zerv
