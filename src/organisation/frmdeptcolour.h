#pragma once

#include "forms/fieldbinding.h"
#include "forms/recordview.h"

#include <QString>

class QLineEdit;

namespace zerv {

class ColourChooser;
class EnhancedButton;
class NumberBox;

// The colours, position and size of one department's box on the organisation chart. The window
// keeps the department it was opened for; the title box only shows it. A tool window that stays
// above the main window. Edit offers Save (while the model may be changed); Save writes the box
// and offers Edit again. The boxes can be changed at any time; only saving needs Edit.
class frmDeptColour : public RecordView
{
    Q_OBJECT
public:
    explicit frmDeptColour(QWidget *parent = nullptr);

    qint64 departmentRow() const { return m_rowId; }

    QLineEdit *txtDeptTitle = nullptr;
    ColourChooser *ccFore = nullptr;
    ColourChooser *ccBack = nullptr;
    NumberBox *PVNTop = nullptr;
    NumberBox *PVNLeft = nullptr;
    NumberBox *PVNHeight = nullptr;
    NumberBox *PVWidth = nullptr;
    EnhancedButton *cmdEdit = nullptr;
    EnhancedButton *cmdSave = nullptr;
    EnhancedButton *cmdQuit = nullptr;

protected:
    void loadView() override;
    bool writeView() override;
    void showBrowseButtons() override;
    void showEditButtons() override;
    QString leaveQuestion() const override { return {}; }

private:
    void ShowDeptColours();
    QList<QWidget *> boxes() const;

    qint64 m_rowId = 0;
    std::optional<RecordValues> m_shownRow; // the department's row as shown
    ShownBoxes m_shownBoxes;
};

} // namespace zerv
