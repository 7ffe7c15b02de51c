'''python-dbusmock template: systemd's user manager, as much of it as the settings sheet uses.

Parameters: "installed" (default True) says whether corvane-recorder.service is known;
"refuse" names a method that answers with an access-denied error; "unit_file_error" is an
error name GetUnitFileState answers with instead (what a bus that cannot start the manager
answers, for one). For a unit it has no file of, GetUnitFileState answers as systemd does:
ENOENT, org.freedesktop.DBus.Error.FileNotFound.
'''
import dbus

BUS_NAME = 'org.freedesktop.systemd1'
MAIN_OBJ = '/org/freedesktop/systemd1'
MAIN_IFACE = 'org.freedesktop.systemd1.Manager'
UNIT_IFACE = 'org.freedesktop.systemd1.Unit'
UNIT = 'corvane-recorder.service'
UNIT_PATH = '/org/freedesktop/systemd1/unit/corvane_2drecorder_2eservice'
SYSTEM_BUS = False


def load(mock, parameters):
    mock.installed = parameters.get('installed', True)
    mock.refuse = parameters.get('refuse', '')
    mock.file_state = 'disabled'
    mock.unit_file_error = parameters.get('unit_file_error', '')
    if mock.installed:
        mock.AddObject(UNIT_PATH, UNIT_IFACE, {'Id': UNIT, 'ActiveState': 'inactive'}, [])
    guard = ('if self.refuse == "%s": raise dbus.exceptions.DBusException('
             '"Access denied", name="org.freedesktop.DBus.Error.AccessDenied")\n')
    known = ('if not self.installed or args[0] not in ("%s", ["%s"]): '
             'raise dbus.exceptions.DBusException("No such unit", '
             'name="org.freedesktop.systemd1.NoSuchUnit")\n' % (UNIT, UNIT))
    unit = 'u = objects["%s"]\n' % UNIT_PATH
    answer = ('if self.unit_file_error: raise dbus.exceptions.DBusException('
              '"Failed", name=self.unit_file_error)\n')
    no_file = ('if not self.installed or args[0] != "%s": raise dbus.exceptions.DBusException('
               '"No such file or directory", name="org.freedesktop.DBus.Error.FileNotFound")\n'
               % UNIT)
    mock.AddMethods(MAIN_IFACE, [
        ('GetUnitFileState', 's', 's',
         guard % 'GetUnitFileState' + answer + no_file + 'ret = self.file_state'),
        ('GetUnit', 's', 'o', known + 'ret = dbus.ObjectPath("%s")' % UNIT_PATH),
        ('EnableUnitFiles', 'asbb', 'ba(sss)',
         guard % 'EnableUnitFiles' + known + 'self.file_state = "enabled"\nret = (True, [])'),
        ('DisableUnitFiles', 'asb', 'a(sss)',
         guard % 'DisableUnitFiles' + known + 'self.file_state = "disabled"\nret = []'),
        ('Reload', '', '', ''),
        ('Subscribe', '', '', ''),
        ('Unsubscribe', '', '', ''),
        ('StartUnit', 'ss', 'o', guard % 'StartUnit' + known + unit +
         'u.UpdateProperties("%s", {"ActiveState": "active"})\n'
         'ret = dbus.ObjectPath("/org/freedesktop/systemd1/job/1")' % UNIT_IFACE),
        ('StopUnit', 'ss', 'o', guard % 'StopUnit' + known + unit +
         'u.UpdateProperties("%s", {"ActiveState": "inactive"})\n'
         'ret = dbus.ObjectPath("/org/freedesktop/systemd1/job/2")' % UNIT_IFACE),
    ])
