#include "forms/messageprompt.h"
#include "platform/settings.h"

#include <QApplication>
#include <QDir>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // Never the user's settings: a shared scratch store unless a test points it elsewhere.
    zerv::Settings::useFolder(QDir(QDir::tempPath()).filePath("zerv-test-settings"));
    // The data layer asks through the message seam, which the tests answer.
    zerv::MessagePrompt::installForProgram();
    // A box shown while the model is locked for writing is a fault wherever a test meets it.
    zerv::Prompt::setRefusalHook([](const QString &fault) { ADD_FAILURE() << fault.toStdString(); });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
