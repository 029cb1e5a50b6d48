#include "support/testsupport.h"

#include "platform/settings.h"

#include <QDir>

namespace zerv::test {

ScriptedMessages::ScriptedMessages()
{
    MessageSeam::install(this);
}

ScriptedMessages::~ScriptedMessages()
{
    MessageSeam::install(nullptr);
}

int ScriptedMessages::show(QWidget *, const QString &title, const QString &text,
                           MessageButtons buttons, MessageIcon icon)
{
    m_seen.append({title, text, buttons, icon});
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    if (buttons == MessageButtons::Ok)
        return AnswerOk;
    return m_defaultAnswer;
}

TestFolder::TestFolder()
{
    QDir(m_dir.path()).mkpath("settings");
    Settings::useFolder(m_dir.filePath("settings"));
}

TestFolder::~TestFolder()
{
    Settings::useFolder(QDir(QDir::tempPath()).filePath("zerv-test-settings"));
}

QString programFolder()
{
    return QStringLiteral(ZERV_PROGRAM_DIR);
}

QString sampleModelPath()
{
    return QDir(programFolder()).filePath("sample/zerv_SampleandSons.mdb");
}

} // namespace zerv::test
