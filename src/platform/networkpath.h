#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace zerv {

// One folder of this computer that other computers reach under a network name: a network share
// mounted here ("/mnt/models" is "//server/models") or a folder this computer shares itself
// ("/srv/data" is "//thishost/DATA"). Network names use forward slashes.
struct NetworkShare
{
    QString localFolder;
    QString networkName;

    bool operator==(const NetworkShare &other) const = default;
};

// The network shares mounted here, read from the text of a mount table (/proc/mounts):
// CIFS/SMB sources keep their "//server/share" form, NFS "server:/export" becomes "//server/export".
QList<NetworkShare> parseMountTable(const QString &mountsText);

// The folders shared by this computer's Samba server, from the text of smb.conf; each becomes
// "//" + hostName + "/" + the share's name. Printer, home and template shares are left out.
QList<NetworkShare> parseSambaConfig(const QString &smbConfText, const QString &hostName);

// One Samba user share definition file (/var/lib/samba/usershares/<name>).
std::optional<NetworkShare> parseSambaUserShare(const QString &fileText, const QString &hostName);

// The network form of a path: the longest share folder that holds the path, matched only at a
// folder boundary ("/srv/DATA" never covers "/srv/DATABASE"), gives its network name followed by
// the rest of the path. Mounted shares are tried before this computer's own shares. A path that no
// share covers comes back unchanged.
QString networkFormOfPath(const QString &path, const QList<NetworkShare> &mounted, const QList<NetworkShare> &ownShares);

// The way back: a path in network form becomes the local path under the share that serves it
// (the server and share names compared without regard to letter case); any other path is unchanged.
QString localFormOfPath(const QString &path, const QList<NetworkShare> &mounted, const QList<NetworkShare> &ownShares);

// This computer's shares, read afresh from /proc/mounts, /etc/samba/smb.conf and the Samba user shares.
QList<NetworkShare> mountedNetworkShares();
QList<NetworkShare> ownSambaShares();

// The network form of a model path, as every copy of the program names the same file.
QString GetUNCPath(const QString &path);
// The path under which this computer opens a model path (a network form is mapped back).
QString localModelPath(const QString &path);

} // namespace zerv
