/*
 * Carries out the ticked maintenance options, one after another, on the model that session()
 * holds. run() puts the questions and calls exportChanges(), clearAuditTrail() and
 * compactCurrentModel(), or the model's own functions for recall, purge and reset. Those three
 * methods show their failure messages themselves and return a result, from which run() decides
 * whether to go on. The last export file and the time of the last clearing pass through Settings:
 * a step writes them, then calls labelsChanged, and the static text functions read them back.
 */
#include "maintenance/maintainmodelrun.h"

#include "forms/formtext.h"
#include "forms/longaction.h"
#include "forms/messageseam.h"
#include "forms/showmessage.h"
#include "maintenance/modelexport.h"
#include "model/audittrail.h"
#include "model/deletecascades.h"
#include "model/modelsession.h"
#include "model/recordstate.h"
#include "model/tidyup.h"
#include "platform/database.h"
#include "platform/settings.h"
#include "platform/supportline.h"
#include "platform/texttools.h"

#include <QLocale>

namespace zerv {

namespace {

// Read from the session at each call, so a text built after the model was reopened shows the path
// that holds then.
QString modelPath()
{
    return trimSpaces(session().strModelPath);
}

void warn(const QString &text, QWidget *parent)
{
    // The hourglass a step has set must go before the box, which waits for the user.
    setDefaultMousePointer();
    messageBox(kAppTitle, text, MessageButtons::Ok, MessageIcon::Warning, parent);
}

} // namespace

// The parent is only borrowed, as owner of the message boxes; it must outlive the run if it is not
// null.
MaintainModelRun::MaintainModelRun(QWidget *parent)
    : m_parent(parent)
{
}

QString MaintainModelRun::caption()
{
    return "Travonel, maintain " + modelPath();
}

QString MaintainModelRun::recentExportText()
{
    return "Most recent export file: " + trimSpaces(Settings::value("Data", "MostRecentExport", "None"));
}

QString MaintainModelRun::auditClearedText()
{
    // Trimming also takes the blank off the default, so a model never cleared gives "Audit Last
    // cleared on Never".
    return "Audit Last cleared on " + trimSpaces(Settings::value("Data", "AuditTrailCleared", " Never"));
}

void MaintainModelRun::done(const QString &text)
{
    setDefaultMousePointer();
    messageBox(kAppTitle, text, MessageButtons::Ok, MessageIcon::Information, m_parent);
}

void MaintainModelRun::run(const MaintainOptions &options)
{
    const auto ask = [this](const QString &question) { return AskYesNo(question, m_parent); };
    if (ask("Are you sure you want to carry out the changes selected?")) {
        // The export comes before the steps that change the model. If it fails, none of them has
        // run, and the main caption is not refreshed either.
        if (options.exportData && !exportChanges(options.includeHead))
            return;
        // Nothing is written while the model may not be changed: those options pass silently.
        const auto writable = [] { return session().isWritable(); };

        // The terms are tested from left to right: the question comes first, and writable() is
        // read only after a Yes, so it tells the state at that moment.
        if (options.recallRecords && ask("Are you sure you want to recover deleted records?") && writable()) {
            setHourglassPointer();
            // A failed recall has told the user itself and changed nothing: no box of success.
            int recalled = 0;
            if (RecallDeletedRecords(&recalled) == CascadeResult::Done)
                done(recalled > 0 ? "Deleted records in " + modelPath() + " have been recovered!"
                                  : "There were no deleted records in " + modelPath() + " to recover.");
            // done() has already reset the pointer after a success; this line serves the failed
            // recall.
            setDefaultMousePointer();
        }
        if (options.deleteRecords && ask("Are you sure you want to finally delete flagged records?") && writable()) {
            if (PurgeMarkedRecords(Confirm::AskUser) == CascadeResult::Done)
                done("Flagged records in " + modelPath() + " have been deleted!");
            setDefaultMousePointer();
        }
        if (options.resetFlags && ask("Are you sure you want to reset record flags?") && writable()) {
            setHourglassPointer();
            if (ResetRecordStates())
                done("Flagged records in " + modelPath() + " have been reset!");
            else
                warn("It was not possible to reset the record flags; nothing has been reset.  If fault persists "
                     "please contact "
                         + Support::bracketed() + "!",
                     m_parent);
        }
        if (options.emptyAuditTrail && ask("Are you sure you want to clear the Audit Trail?") && writable())
            clearAuditTrail();
        if (options.compact && ask("Are you sure you want to compact the current model?")) {
            // Skipped falls through both tests without a message, and the run ends as usual.
            const Compaction result = compactCurrentModel();
            if (result == Compaction::Failed)
                return;
            if (result == Compaction::Compacted)
                done(modelPath() + " has been compacted!");
        }
    }
    SetMainCaption();
}

bool MaintainModelRun::exportChanges(bool includeHead)
{
    // Day, month, hour and minute are not padded: prefix "AB" on 5 March 2024 at 14:07 gives
    // zerv_AB532024147.mdb.
    const QString name = ModelExport::exportFileName(ModelExport::documentPrefix(), clock());
    const QString tidyUp = Settings::value("Data", "Tidy Up", "False");
    // The setting counts as on in any letter case and with blanks around it, " true " for one.
    // Tidying comes first, so that the export reads the tidied model.
    if (trimSpaces(tidyUp.toUpper()) == "TRUE" && session().isWritable())
        TidyUpModel(tidyUp);
    setHourglassPointer();
    // The export reads the model; while it may not be changed, it writes no audit rows either.
    const bool audited = session().isWritable();
    // The state is taken once for both audit rows. A failed export returns before the second,
    // leaving a start row without its end.
    if (audited)
        WriteAuditTrail(caption(), "Export", "Start of export operation", "Export");
    QString path;
    try {
        // The action lives only inside the try block, so it has ended before a warning is shown.
        LongAction action(QStringLiteral("Exporting the changes"), m_parent);
        // The returned path may differ from the folder and name passed in, since the finished file
        // takes a free name; only this path is remembered and shown.
        path = ModelExport::exportChanges(ModelExport::exportFolder(), name, includeHead);
    } catch (const ExportError &e) {
        warn(QString("The changes could not be exported (%1): %2\nNo export file has been made.")
                 .arg(e.where(), e.message()),
             m_parent);
        return false;
    }
    if (audited)
        WriteAuditTrail(caption(), "Export", "End of export operation", "Export");
    // Stored before labelsChanged is called, because recentExportText() reads this setting.
    Settings::setValue("Data", "MostRecentExport", trimSpaces(path));
    // An empty std::function throws when called, so a run without a listener must skip it.
    if (labelsChanged)
        labelsChanged();
    done("Your exported data has been stored in: " + trimSpaces(path));
    return true;
}

bool MaintainModelRun::clearAuditTrail()
{
    setHourglassPointer();
    try {
        ModelSession &s = session();
        // run() has checked this already, but the method is public and can be called by itself. A
        // throw here ends in the warning below, before the clearing time is written.
        s.requireWritable();
        Database::Transaction transaction(*s.dbModel);
        s.dbModel->exec("DELETE FROM tblAuditTrail");
        transaction.commit();
        if (s.rsAuditTrail.isOpen())
            s.rsAuditTrail.moveFirst();
    } catch (const std::exception &) {
        warn("It was not possible to clear the audit trail; it has been left as it was.  If fault persists please "
             "contact "
                 + Support::bracketed() + "!",
             m_parent);
        return false;
    }
    setDefaultMousePointer();
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale;
    // Kept as display text, the date in the locale's short form and the time as 14:07:09;
    // auditClearedText() shows it without parsing it.
    Settings::setValue("Data", "AuditTrailCleared",
                       trimSpaces(locale.toString(now.date(), QLocale::ShortFormat) + ' '
                                  + now.time().toString("HH:mm:ss")));
    if (labelsChanged)
        labelsChanged();
    ShowMessage(kAppKey, kAppTitle, "Your audit trail has been cleared!", StyleInformation, m_parent);
    return true;
}

MaintainModelRun::Compaction MaintainModelRun::compactCurrentModel()
{
    // Tested before CloseModel(), so a model that may not be changed stays open throughout.
    if (!session().isWritable())
        return Compaction::Skipped;
    setHourglassPointer();
    CloseModel();
    QString why;
    // The lambda bounds the LongAction to the compaction itself: it has ended before the model is
    // opened again.
    const CompactResult result = [this, &why] {
        LongAction action(QStringLiteral("Compacting the model"), m_parent);
        return CompactModel(CompactWhen::Always, &why);
    }();
    // The program is never left without its model: it is opened again whatever came of it.
    OpenCurrentModel();
    setDefaultMousePointer();
    switch (result) {
    case CompactResult::Compacted:
        return Compaction::Compacted;
    case CompactResult::InUse:
        ShowMessage(kAppKey, kAppTitle,
                    "The model has not been compacted: another copy of the program has it open.  It has been "
                    "left as it was.",
                    StyleInformation, m_parent);
        break;
    default:
        // What went wrong, when known, on a line of its own below the fault's text.
        ShowMessage(kAppKey, kAppTitle, why.isEmpty() ? Support::contactFault() : Support::contactFault() + '\n' + why,
                    StyleInformation, m_parent);
        break;
    }
    // Both a file in use and a fault end here, after their message, so run() stops without adding
    // another.
    return Compaction::Failed;
}

} // namespace zerv
