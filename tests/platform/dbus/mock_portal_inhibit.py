'''python-dbusmock template: a desktop portal offering only the Inhibit interface.

Each Inhibit call creates a request object whose Close method ends that inhibit.
'''
import dbus  # noqa: F401 (used by the method code below)

BUS_NAME = 'org.freedesktop.portal.Desktop'
MAIN_OBJ = '/org/freedesktop/portal/desktop'
MAIN_IFACE = 'org.freedesktop.portal.Inhibit'
SYSTEM_BUS = False


def load(mock, parameters):
    mock.requests = 0
    mock.AddMethod(MAIN_IFACE, 'Inhibit', 'sua{sv}', 'o',
                   'self.requests += 1\n'
                   'path = "/org/freedesktop/portal/desktop/request/1_1/corvane%d" % self.requests\n'
                   'self.AddObject(path, "org.freedesktop.portal.Request", {}, '
                   '[("Close", "", "", "")])\n'
                   'ret = dbus.ObjectPath(path)')
