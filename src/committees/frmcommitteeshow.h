#pragma once

#include "forms/fieldbinding.h"
#include "forms/onetextwindow.h"

#include <QVariant>

#include <optional>

class QCheckBox;

namespace zerv {

class ColourChooser;

// The remit and description windows of one committee, opened from the organisation chart's
// committee pop-up with the committee's title. They save to that title whatever is typed: the
// title is shown, never typed over (renames belong to the committee window). A title not in the
// table is added after the re-add check; an empty one is never saved.
class CommitteeTextWindow : public OneTextWindow
{
    Q_OBJECT
public:
    void openReportOptions();
    void openDocuments();

protected:
    CommitteeTextWindow(const QString &tag, const QString &textLabel, const QString &quitCaption, QWidget *parent);
    // A window opened without a committee title edits nothing.
    bool beginEdit() override;
    // Puts a box of the window's own under the text.
    void addUnderText(QWidget *box);
    // The committee's row as read on load (empty when the table does not hold the title).
    RecordValues m_shown;
    bool m_found = false;
    // What the boxes showed: a box left as it was (also the note for a Null text) is not saved.
    ShownBoxes m_boxes;
    std::optional<QString> textToSave() const;
    // The row the save compares with: none when the table did not hold the title.
    std::optional<RecordValues> shownRow() const;
    void readCommittee();
    // After a window's own display: what its boxes now show.
    void rememberShown();
};

class frmCommitteeShow : public CommitteeTextWindow
{
    Q_OBJECT
public:
    explicit frmCommitteeShow(QWidget *parent = nullptr);
    QCheckBox *chkIsMainBoard = nullptr;

protected:
    void readText() override;
    void writeText() override;
};

class frmCommitteeDescShow : public CommitteeTextWindow
{
    Q_OBJECT
public:
    explicit frmCommitteeDescShow(QWidget *parent = nullptr);
    ColourChooser *ccFore = nullptr;
    ColourChooser *ccBack = nullptr;

protected:
    void readText() override;
    void writeText() override;
};

} // namespace zerv
