#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

class QWidget;

namespace zerv {

// The options ticked in the Maintain Model window.
struct MaintainOptions
{
    bool exportData = false;
    bool includeHead = false;
    bool recallRecords = false;
    bool deleteRecords = false;
    bool resetFlags = false;
    bool emptyAuditTrail = false;
    bool compact = false;
};

// The Maintain Model window's option run: after one general question, the export of changes,
// then recall, final delete, reset of record states, emptying of the audit trail and compaction,
// each after its own question, then the main caption's refresh. While the model may not be
// changed only the export runs. A failed export, or a failed compaction, ends the run.
class MaintainModelRun
{
public:
    explicit MaintainModelRun(QWidget *parent = nullptr);

    void run(const MaintainOptions &options);

    // The export into a new file of the export folder, named from the employing department's
    // prefix and the moment; remembers the file and names it to the user. False (after a message)
    // when it failed: then no file is left and the remembered one stays.
    bool exportChanges(bool includeHead);
    // Empties the audit trail and remembers when. False (after a message) when it could not.
    bool clearAuditTrail();
    enum class Compaction { Skipped, Compacted, Failed };
    // Compacts the model file in place and opens the model again, whatever came of it.
    Compaction compactCurrentModel();

    // The window's caption and the texts of its two labels, as the settings stand.
    static QString caption();
    static QString recentExportText();
    static QString auditClearedText();

    // The moment the export is named after (tests fix it).
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };
    // Called as soon as a step has written what the window's labels show (the export file, the
    // audit trail's clearing), before its message and the later steps.
    std::function<void()> labelsChanged;

private:
    void done(const QString &text);

    QWidget *m_parent;
};

} // namespace zerv
