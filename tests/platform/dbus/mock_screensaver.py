'''python-dbusmock template: the org.freedesktop.ScreenSaver inhibit service.

Inhibit hands out cookies 42, 43, …; UnInhibit takes one back.
'''
BUS_NAME = 'org.freedesktop.ScreenSaver'
MAIN_OBJ = '/org/freedesktop/ScreenSaver'
MAIN_IFACE = 'org.freedesktop.ScreenSaver'
SYSTEM_BUS = False


def load(mock, parameters):
    mock.cookie = 41
    mock.AddMethod(MAIN_IFACE, 'Inhibit', 'ss', 'u', 'self.cookie += 1\nret = self.cookie')
    mock.AddMethod(MAIN_IFACE, 'UnInhibit', 'u', '', '')
