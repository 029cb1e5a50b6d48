/*
 * Checks the translation of paths between local folders and //server/share names in both
 * directions. The first test turns mount table and Samba texts into pairs of folder and share. The
 * other two apply such pairs, in one list for shares mounted from elsewhere and one for this
 * computer's own, to rewrite a path towards the network and back. The texts and lists are
 * literals, so no mount or Samba server has to exist.
 */
#include "platform/networkpath.h"

#include <gtest/gtest.h>

using namespace zerv;

TEST(NetworkPath, MountTableAndSambaConfigGiveTheShares)
{
    // The mount table writes special characters as octal escapes: \134 is a backslash and \040 a
    // space, so the parser has to turn \134\134nas\134Team\040Share into //nas/Team Share. The
    // ext4 and tmpfs lines give no share.
    const QString mounts = "/dev/sda1 / ext4 rw 0 0\n"
                           "//server/models /mnt/models cifs rw,vers=3.0 0 0\n"
                           "\\134\\134nas\\134Team\\040Share /mnt/team\\040share smb3 rw 0 0\n"
                           "files:/export/data /srv/nfsdata nfs4 rw 0 0\n"
                           "tmpfs /tmp tmpfs rw 0 0\n";
    EXPECT_EQ(parseMountTable(mounts), (QList<NetworkShare>{{"/mnt/models", "//server/models"},
                                                            {"/mnt/team share", "//nas/Team Share"},
                                                            {"/srv/nfsdata", "//files/export/data"}}));

    // Only DATA and Whole come out. A path under [global] shares nothing, [Gone] is switched off,
    // and the %U in [Per user] has no one folder to stand for. "directory" counts as "path", and a
    // closing slash goes unless the folder is the root itself.
    const QString smbConf = "[global]\n   workgroup = WORKGROUP\n   path = /nowhere\n"
                            "[DATA]\n   path = /srv/DATA/\n"
                            "; a comment\n[homes]\n   browseable = no\n"
                            "[printers]\n   path = /var/spool/samba\n"
                            "[Gone]\n   path = /srv/gone\n   available = no\n"
                            "[Per user]\n   path = /srv/%U\n"
                            "[Whole]\n   directory = /\n";
    EXPECT_EQ(parseSambaConfig(smbConf, "PC1"),
              (QList<NetworkShare>{{"/srv/DATA", "//PC1/DATA"}, {"/", "//PC1/Whole"}}));
    EXPECT_EQ(parseSambaUserShare("#VERSION 2\npath=/home/ann/Models\ncomment=\nusershare_acl=S-1-1-0:F\n"
                                  "guest_ok=n\nsharename=Models\n",
                                  "PC1"),
              (NetworkShare{"/home/ann/Models", "//PC1/Models"}));
}

TEST(NetworkPath, PathsTakeTheirNetworkFormAtAFolderBoundary)
{
    // The outer folder stands first in one list and last in the other, so the closest share has to
    // win whatever the order.
    const QList<NetworkShare> mounted = {{"/mnt/models", "//server/models"}, {"/mnt/models/deep", "//other/deep"}};
    const QList<NetworkShare> own = {{"/srv/DATA", "//PC1/DATA"}, {"/srv", "//PC1/SRV"}};
    struct Case
    {
        QString path;
        QString network;
    };
    const QList<Case> cases = {
        {"/mnt/models/zerv_x.mdb", "//server/models/zerv_x.mdb"},
        {"/mnt/models/deep/zerv_x.mdb", "//other/deep/zerv_x.mdb"}, // the closest share wins
        {"/mnt/modelsold/zerv_x.mdb", "/mnt/modelsold/zerv_x.mdb"}, // not below the share's folder
        {"/srv/DATA/zerv_x.mdb", "//PC1/DATA/zerv_x.mdb"},
        {"/srv/DATABASE/zerv_x.mdb", "//PC1/SRV/DATABASE/zerv_x.mdb"}, // "DATA" does not cover "DATABASE"
        {"/srv/data/zerv_x.mdb", "//PC1/SRV/data/zerv_x.mdb"},         // folder names keep their letter case
        {"/srv/DATA", "//PC1/DATA"},
        {"/home/ann/zerv_x.mdb", "/home/ann/zerv_x.mdb"},             // no share
        {"//server/models/zerv_x.mdb", "//server/models/zerv_x.mdb"}, // already in network form
        {"No Default File", "No Default File"},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(networkFormOfPath(c.path, mounted, own), c.network) << c.path.toStdString();

    // Only a mounted share: its network name; and the whole root shared.
    EXPECT_EQ(networkFormOfPath("/srv/DATA/x.mdb", {}, {{"/", "//PC1/C"}}), "//PC1/C/srv/DATA/x.mdb");
}

TEST(NetworkPath, NetworkFormsOpenThroughTheLocalFolder)
{
    const QList<NetworkShare> mounted = {{"/mnt/models", "//server/models"}};
    // The shared root covers every local path, yet /srv/DATA must still go through its own share.
    // Under the root, the rest of the path must not gain a second slash:
    // //PC1/Whole/home/zerv_x.mdb becomes /home/zerv_x.mdb, as //home would read as a server.
    const QList<NetworkShare> own = {{"/srv/DATA", "//PC1/DATA"}, {"/", "//PC1/Whole"}};
    struct Case
    {
        QString network;
        QString local;
    };
    const QList<Case> cases = {
        {"//server/models/zerv_x.mdb", "/mnt/models/zerv_x.mdb"},
        {"//SERVER/Models/zerv_x.mdb", "/mnt/models/zerv_x.mdb"}, // server and share ignore letter case
        {"\\\\server\\models\\zerv_x.mdb", "/mnt/models/zerv_x.mdb"},
        {"//PC1/DATA/sub/zerv_x.mdb", "/srv/DATA/sub/zerv_x.mdb"},
        {"//PC1/Whole/home/zerv_x.mdb", "/home/zerv_x.mdb"},
        {"//PC1/DATABASE/zerv_x.mdb", "//PC1/DATABASE/zerv_x.mdb"}, // no such share: unchanged
        {"//elsewhere/models/zerv_x.mdb", "//elsewhere/models/zerv_x.mdb"},
        {"/home/ann/zerv_x.mdb", "/home/ann/zerv_x.mdb"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(localFormOfPath(c.network, mounted, own), c.local) << c.network.toStdString();
    // There and back gives the same path: /srv/DATA/b.mdb becomes //PC1/DATA/b.mdb and returns.
    for (const QString &path : {QString("/mnt/models/a/b.mdb"), QString("/srv/DATA/b.mdb")})
        EXPECT_EQ(localFormOfPath(networkFormOfPath(path, mounted, own), mounted, own), path);
}
