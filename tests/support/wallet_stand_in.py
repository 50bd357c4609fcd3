#!/usr/bin/python3
"""A stand-in for the KDE wallet daemon on the session bus, for tests: it owns the names
org.kde.kwalletd5 and org.kde.kwalletd6, answers the calls a wallet client makes to keep,
read and remove a password and the list of a folder's entries, and keeps them in memory. Every call is written to
standard error, one line each. Ends on SIGTERM."""
import signal
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

INTERFACE = "org.kde.KWallet"
WALLET = "kdewallet"
HANDLE = 1
UNKNOWN, PASSWORD = 0, 1


def said(call, *args):
    print(call, *args, file=sys.stderr, flush=True)


class Wallet(dbus.service.Object):
    def __init__(self, bus, path, folders):
        super().__init__(bus, path)
        self.folders = folders  # shared by both names: one wallet

    @dbus.service.method(INTERFACE, in_signature="", out_signature="s")
    def networkWallet(self):
        said("networkWallet")
        return WALLET

    @dbus.service.method(INTERFACE, in_signature="sxs", out_signature="i")
    def open(self, wallet, wid, appid):
        said("open", wallet, appid)
        return HANDLE if wallet == WALLET else -1

    @dbus.service.method(INTERFACE, in_signature="isss", out_signature="i")
    def entryType(self, handle, folder, key, appid):
        said("entryType", folder, key)
        return PASSWORD if key in self.folders.get(folder, {}) else UNKNOWN

    @dbus.service.method(INTERFACE, in_signature="iss", out_signature="as")
    def entryList(self, handle, folder, appid):
        said("entryList", folder)
        return sorted(self.folders.get(folder, {}))

    @dbus.service.method(INTERFACE, in_signature="isss", out_signature="s")
    def readPassword(self, handle, folder, key, appid):
        said("readPassword", folder, key)
        return self.folders.get(folder, {}).get(key, "")

    @dbus.service.method(INTERFACE, in_signature="issss", out_signature="i")
    def writePassword(self, handle, folder, key, value, appid):
        said("writePassword", folder, key)
        self.folders.setdefault(folder, {})[key] = value
        return 0

    @dbus.service.method(INTERFACE, in_signature="isss", out_signature="i")
    def removeEntry(self, handle, folder, key, appid):
        said("removeEntry", folder, key)
        return 0 if self.folders.get(folder, {}).pop(key, None) is not None else -1


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    folders = {}
    names = []
    for version in ("5", "6"):
        Wallet(bus, "/modules/kwalletd" + version, folders)
        names.append(dbus.service.BusName("org.kde.kwalletd" + version, bus, do_not_queue=True))
    loop = GLib.MainLoop()
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, loop.quit)
    said("ready")
    loop.run()


if __name__ == "__main__":
    main()
