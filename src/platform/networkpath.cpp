/*
 * Turns local paths into "//server/share" form and back by matching them against lists of shared
 * folders. One list comes from the mount table, the other from this computer's Samba settings; the
 * parsers take plain text, and the small readers near the end feed them the system's files. Both
 * directions pick the closest share in one list before they look at the next, then swap the
 * matched front of the path and keep the rest. Nothing is cached, so a share mounted between two
 * calls counts in the second.
 */
#include "platform/networkpath.h"

#include "platform/systeminfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace zerv {

namespace {

// Mount tables write a blank, tab, newline and backslash in names as octal escapes (\040 ...).
QString unescapeMountField(const QString &field)
{
    QString out;
    out.reserve(field.size());
    for (int i = 0; i < field.size(); ++i) {
        // Three more characters must follow the backslash; a shorter tail, or digits that are not
        // octal, is copied as it stands. "\040" is octal 40, that is 32, a blank.
        if (field.at(i) == '\\' && i + 3 < field.size()) {
            const QString digits = field.mid(i + 1, 3);
            bool ok = false;
            const int code = digits.toInt(&ok, 8);
            if (ok) {
                out.append(QChar(code));
                i += 3;
                continue;
            }
        }
        out.append(field.at(i));
    }
    return out;
}

// Leaves no trailing "/" except on the root itself, which folderHolds() and restBelow() rely on:
// "/srv/data/" becomes "/srv/data".
QString cleanFolder(const QString &folder)
{
    return QDir::cleanPath(folder);
}

// "//server/share/" and "\\server\share" both become "//server/share".
QString cleanNetworkName(QString name)
{
    name.replace('\\', '/');
    // Stops at two characters so that the leading "//" survives; a name no longer than that has no
    // server, and bestNetworkMatch() passes over it.
    while (name.size() > 2 && name.endsWith('/'))
        name.chop(1);
    return name;
}

// True when folder holds path: equal, or path goes on below it after a "/".
bool folderHolds(const QString &folder, const QString &path, Qt::CaseSensitivity cs)
{
    if (folder.isEmpty())
        return false;
    // The root needs its own case: in "/mnt" the character after "/" is "m", so the boundary test
    // below would turn it down.
    if (folder == "/")
        return path.startsWith('/');
    if (!path.startsWith(folder, cs))
        return false;
    // The index is in range: path starts with folder, and equal lengths have been dealt with
    // first.
    return path.size() == folder.size() || path.at(folder.size()) == '/';
}

// What is left is empty or starts with "/", so it can be put straight behind a network name. Under
// the root the whole path is the rest, as cutting one character would lose that "/".
QString restBelow(const QString &folder, const QString &path)
{
    return folder == "/" ? path : path.mid(folder.size());
}

// The share of the list whose folder holds the path most closely; -1 when none does.
int bestLocalMatch(const QList<NetworkShare> &shares, const QString &path)
{
    int best = -1;
    for (int i = 0; i < shares.size(); ++i) {
        const QString folder = cleanFolder(shares.at(i).localFolder);
        if (!folderHolds(folder, path, Qt::CaseSensitive))
            continue;
        // Strictly longer, so of two entries for the same folder the earlier one in the list
        // stays.
        if (best < 0 || folder.size() > cleanFolder(shares.at(best).localFolder).size())
            best = i;
    }
    return best;
}

// The counterpart of bestLocalMatch() for network names; here letter case does not matter, and
// path must already use forward slashes.
int bestNetworkMatch(const QList<NetworkShare> &shares, const QString &path)
{
    int best = -1;
    for (int i = 0; i < shares.size(); ++i) {
        const QString name = cleanNetworkName(shares.at(i).networkName);
        if (name.size() <= 2 || !folderHolds(name, path, Qt::CaseInsensitive))
            continue;
        if (best < 0 || name.size() > cleanNetworkName(shares.at(best).networkName).size())
            best = i;
    }
    return best;
}

// A file that cannot be opened reads as empty text, from which the parsers make no shares, so a
// computer without Samba needs no special case.
QString readWholeFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLocal8Bit(file.readAll());
}

} // namespace

QList<NetworkShare> parseMountTable(const QString &mountsText)
{
    static const QStringList smbTypes = {"cifs", "smb3", "smbfs"};
    static const QStringList nfsTypes = {"nfs", "nfs4"};
    static const QRegularExpression blanks("[ \t]+");
    QList<NetworkShare> shares;
    const QStringList lines = mountsText.split('\n', Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        const QStringList fields = line.split(blanks, Qt::SkipEmptyParts);
        if (fields.size() < 3)
            continue;
        // Unescaped only after the line is split, or a blank inside a folder name would break it
        // into two fields.
        const QString source = unescapeMountField(fields.at(0));
        const QString mountPoint = unescapeMountField(fields.at(1));
        const QString type = fields.at(2).toLower();
        QString networkName;
        if (smbTypes.contains(type)) {
            networkName = cleanNetworkName(source);
            if (!networkName.startsWith("//"))
                continue;
        } else if (nfsTypes.contains(type)) {
            // For "nas:/export/models" the colon is at 3, and the parts "nas" and "/export/models"
            // give "//nas/export/models". A source without a host before ":/" is skipped.
            const int colon = source.indexOf(":/");
            if (colon <= 0)
                continue;
            networkName = cleanNetworkName("//" + source.left(colon) + source.mid(colon + 1));
        } else {
            continue;
        }
        shares.append({cleanFolder(mountPoint), networkName});
    }
    return shares;
}

QList<NetworkShare> parseSambaConfig(const QString &smbConfText, const QString &hostName)
{
    static const QStringList notFolders = {"global", "homes", "printers", "print$"};
    QList<NetworkShare> shares;
    QString section;
    QString folder;
    bool available = true;
    // Files the section read so far and resets the state for the next. It has to wait for the
    // section's end, because "available" may come after "path".
    auto finish = [&]() {
        // A "%" marks a Samba variable, whose value depends on the connection, so such a path
        // names no fixed folder.
        if (!section.isEmpty() && !notFolders.contains(section.toLower()) && available && folder.startsWith('/')
            && !folder.contains('%'))
            shares.append({cleanFolder(folder), "//" + hostName + "/" + section});
        section.clear();
        folder.clear();
        available = true;
    };
    for (QString line : smbConfText.split('\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith('#') || line.startsWith(';'))
            continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            finish();
            section = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const int eq = line.indexOf('=');
        if (eq <= 0 || section.isEmpty())
            continue;
        const QString key = line.left(eq).simplified().toLower();
        const QString value = line.mid(eq + 1).trimmed();
        if (key == "path" || key == "directory")
            folder = value;
        else if (key == "available")
            available = !QStringList{"no", "false", "0"}.contains(value.toLower());
    }
    // No header follows the last section, so it is filed here.
    finish();
    return shares;
}

std::optional<NetworkShare> parseSambaUserShare(const QString &fileText, const QString &hostName)
{
    QString folder;
    QString name;
    for (const QString &raw : fileText.split('\n')) {
        const QString line = raw.trimmed();
        const int eq = line.indexOf('=');
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed().toLower();
        if (key == "path")
            folder = line.mid(eq + 1).trimmed();
        else if (key == "sharename")
            name = line.mid(eq + 1).trimmed();
    }
    if (!folder.startsWith('/') || name.isEmpty())
        return std::nullopt;
    return NetworkShare{cleanFolder(folder), "//" + hostName + "/" + name};
}

QString networkFormOfPath(const QString &path, const QList<NetworkShare> &mounted, const QList<NetworkShare> &ownShares)
{
    if (!path.startsWith('/') || path.startsWith("//"))
        return path;
    // The path as written is tried before the one with symbolic links resolved; a file that does
    // not exist has no canonical path and leaves one candidate.
    QStringList candidates{QDir::cleanPath(path)};
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (!canonical.isEmpty() && canonical != candidates.first())
        candidates.append(canonical);
    // The lists are the outer loop, so a mounted share that holds just the canonical path still
    // goes before an own share that holds the written one.
    for (const QList<NetworkShare> *shares : {&mounted, &ownShares}) {
        for (const QString &candidate : candidates) {
            const int i = bestLocalMatch(*shares, candidate);
            if (i < 0)
                continue;
            const QString folder = cleanFolder(shares->at(i).localFolder);
            return cleanNetworkName(shares->at(i).networkName) + restBelow(folder, candidate);
        }
    }
    return path;
}

QString localFormOfPath(const QString &path, const QList<NetworkShare> &mounted, const QList<NetworkShare> &ownShares)
{
    // Slashes are turned in a copy, so that a path no share serves goes back exactly as it came.
    QString p = path;
    p.replace('\\', '/');
    if (!p.startsWith("//"))
        return path;
    for (const QList<NetworkShare> *shares : {&mounted, &ownShares}) {
        const int i = bestNetworkMatch(*shares, p);
        if (i < 0)
            continue;
        const QString name = cleanNetworkName(shares->at(i).networkName);
        const QString folder = cleanFolder(shares->at(i).localFolder);
        // With "//server/models" serving "/mnt/models", "//SERVER/Models/a.mdb" loses its first 15
        // characters and becomes "/mnt/models/a.mdb".
        const QString rest = p.mid(name.size());
        // Joining "/" and "/a.mdb" would give "//a.mdb", which reads as a network name, so under
        // the root the rest stands alone.
        return folder == "/" && rest.startsWith('/') ? rest : folder + rest;
    }
    return path;
}

QList<NetworkShare> mountedNetworkShares()
{
    return parseMountTable(readWholeFile("/proc/mounts"));
}

QList<NetworkShare> ownSambaShares()
{
    // Without a host name no network name can be formed.
    const QString host = GetMachineName().trimmed();
    if (host.isEmpty())
        return {};
    QList<NetworkShare> shares = parseSambaConfig(readWholeFile("/etc/samba/smb.conf"), host);
    const QDir userShares("/var/lib/samba/usershares");
    for (const QString &name : userShares.entryList(QDir::Files)) {
        if (auto share = parseSambaUserShare(readWholeFile(userShares.filePath(name)), host))
            shares.append(*share);
    }
    return shares;
}

QString GetUNCPath(const QString &path)
{
    return networkFormOfPath(path, mountedNetworkShares(), ownSambaShares());
}

QString localModelPath(const QString &path)
{
    return localFormOfPath(path, mountedNetworkShares(), ownSambaShares());
}

} // namespace zerv
