#pragma once

#include "forms/modules.h"

#include <QSet>
#include <QStringList>

namespace zerv::test {

// A module host for tests: the modules named installed are created and record what is set and
// called ("Finance.DataPath=x", "Finance.ShowBudgets"); every other module fails to be created,
// as in the program. A module named failing is created but fails when it is called, as an installed
// module that breaks.
class RecordingModules : public ModuleHost
{
public:
    RecordingModules() { ModuleHost::install(this); }
    ~RecordingModules() override { ModuleHost::install(nullptr); }

    QSet<ModuleId> installed;
    QSet<ModuleId> failing;
    QStringList calls;
    int created = 0;

    std::unique_ptr<ModuleObject> create(ModuleId id) override
    {
        if (!installed.contains(id) && !failing.contains(id))
            throw ModuleError("not installed");
        ++created;
        return std::make_unique<Recorder>(this, QString::fromLatin1(moduleInfo(id).name), failing.contains(id));
    }

private:
    class Recorder : public ModuleObject
    {
    public:
        Recorder(RecordingModules *host, const QString &name, bool fails)
            : m_host(host)
            , m_name(name)
            , m_fails(fails)
        {
        }
        void setProperty(const QString &member, const QVariant &value) override
        {
            m_host->calls.append(m_name + "." + member + "=" + value.toString());
        }
        void call(const QString &method) override
        {
            if (m_fails)
                throw ModuleError(m_name + " failed");
            m_host->calls.append(m_name + "." + method);
        }

    private:
        RecordingModules *m_host;
        QString m_name;
        bool m_fails;
    };
};

} // namespace zerv::test
