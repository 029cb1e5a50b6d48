#pragma once

#include "forms/modules.h"

#include <QSet>
#include <QStringList>

namespace zerv::test {

// A module host for tests: the modules named installed are created and record what is set and
// called ("Finance.DataPath=x", "Finance.ShowBudgets"); every other module fails to be created,
// as in the program.
class RecordingModules : public ModuleHost
{
public:
    RecordingModules() { ModuleHost::install(this); }
    ~RecordingModules() override { ModuleHost::install(nullptr); }

    QSet<ModuleId> installed;
    QStringList calls;
    int created = 0;

    std::unique_ptr<ModuleObject> create(ModuleId id) override
    {
        if (!installed.contains(id))
            throw ModuleError("not installed");
        ++created;
        return std::make_unique<Recorder>(this, QString::fromLatin1(moduleInfo(id).name));
    }

private:
    class Recorder : public ModuleObject
    {
    public:
        Recorder(RecordingModules *host, const QString &name)
            : m_host(host)
            , m_name(name)
        {
        }
        void setProperty(const QString &member, const QVariant &value) override
        {
            m_host->calls.append(m_name + "." + member + "=" + value.toString());
        }
        void call(const QString &method) override { m_host->calls.append(m_name + "." + method); }

    private:
        RecordingModules *m_host;
        QString m_name;
    };
};

} // namespace zerv::test
