#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace {

// The source tree beside this test's own folder. A compiler cache may make the file name relative
// to the build folder, the parent of the test's own.
QString sourceRoot()
{
    QFileInfo file(QStringLiteral(__FILE__));
    if (file.isRelative())
        file.setFile(
            QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).absoluteFilePath(file.filePath()));
    return file.dir().absoluteFilePath(QStringLiteral("../../src"));
}

// platform <- model <- forms <- subject folders and pads <- app. A folder not named here is a
// subject folder.
int layerOf(const QString &folder)
{
    if (folder == QLatin1String("platform"))
        return 0;
    if (folder == QLatin1String("model"))
        return 1;
    if (folder == QLatin1String("forms"))
        return 2;
    if (folder == QLatin1String("app"))
        return 4;
    return 3;
}

// True when code in folder `from` may include a header of folder `to`: its own folder, a lower
// layer, and for the pads also the subject folders. Subject folders never include each other.
bool mayInclude(const QString &from, const QString &to)
{
    if (from == to)
        return true;
    const int fromLayer = layerOf(from);
    const int toLayer = layerOf(to);
    if (toLayer < fromLayer)
        return true;
    return from == QLatin1String("pads") && toLayer == 3;
}

TEST(Layers, EveryIncludePointsDownTheLayers)
{
    const QDir root(sourceRoot());
    ASSERT_TRUE(root.exists("app")) << qPrintable(root.path());
    static const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s*"([^"/]+)/[^"]*")"));

    int includes = 0;
    QStringList wrong;
    QDirIterator it(root.path(), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = root.relativeFilePath(it.next());
        const QString from = path.section(QLatin1Char('/'), 0, 0);
        QFile file(it.filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << qPrintable(path);
        int line = 0;
        while (!file.atEnd()) {
            ++line;
            const QRegularExpressionMatch m = include.match(QString::fromUtf8(file.readLine()));
            if (!m.hasMatch())
                continue;
            ++includes;
            if (!mayInclude(from, m.captured(1)))
                wrong.append(QStringLiteral("%1:%2 includes %3/").arg(path).arg(line).arg(m.captured(1)));
        }
    }
    EXPECT_GT(includes, 100);
    EXPECT_TRUE(wrong.isEmpty()) << qPrintable(wrong.join(QLatin1Char('\n')));
}

TEST(Layers, RuleAllowsOnlyDownwardIncludes)
{
    struct Case
    {
        const char *from;
        const char *to;
        bool allowed;
    };
    for (const Case &c :
         {Case{"platform", "platform", true}, Case{"platform", "model", false}, Case{"model", "platform", true},
          Case{"model", "forms", false}, Case{"forms", "model", true}, Case{"forms", "organisation", false},
          Case{"organisation", "forms", true}, Case{"organisation", "app", false}, Case{"organisation", "kpi", false},
          Case{"pads", "organisation", true}, Case{"organisation", "pads", false}, Case{"app", "organisation", true},
          Case{"app", "pads", true}, Case{"forms", "app", false}}) {
        EXPECT_EQ(mayInclude(c.from, c.to), c.allowed) << c.from << " -> " << c.to;
    }
}

} // namespace
