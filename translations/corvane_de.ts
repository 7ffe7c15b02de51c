<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AccessoryBridge</name>
    <message>
        <source>No source of accessory batteries is available.</source>
        <translation>Es gibt keine Quelle für Zubehörakkus.</translation>
    </message>
    <message>
        <source>This trace holds no accessory batteries: none could be read when it was recorded.</source>
        <translation>Diese Aufzeichnung enthält keine Zubehörakkus: Bei der Aufnahme konnte keiner gelesen werden.</translation>
    </message>
</context>
<context>
    <name>AdapterView</name>
    <message>
        <source>Adapter</source>
        <translation>Netzteil</translation>
    </message>
    <message>
        <source>Draw vs rating</source>
        <translation>Leistung gegen Nennwert</translation>
    </message>
    <message>
        <source>W</source>
        <translation>W</translation>
    </message>
    <message>
        <source>of</source>
        <translation>von</translation>
    </message>
    <message>
        <source>W rated</source>
        <translation>W Nennwert</translation>
    </message>
    <message>
        <source>Adapter utilisation</source>
        <translation>Auslastung des Netzteils</translation>
    </message>
    <message>
        <source>Handshake</source>
        <translation>Aushandlung</translation>
    </message>
    <message>
        <source>Advertised profiles</source>
        <translation>Angebotene Profile</translation>
    </message>
    <message>
        <source>Live rails</source>
        <translation>Aktuelle Schienen</translation>
    </message>
    <message>
        <source>Wireless charging has no input-current sensor, so there is nothing to compare against the rating. The voltage and current below are the profile the pad negotiated — a ceiling that stays put while the actual draw moves.</source>
        <translation>Kabelloses Laden hat keinen Sensor für den Eingangsstrom, daher gibt es nichts, was sich mit dem Nennwert vergleichen ließe. Spannung und Strom unten sind das Profil, das das Ladepad ausgehandelt hat – eine Obergrenze, die stehen bleibt, während sich die tatsächliche Leistung bewegt.</translation>
    </message>
    <message>
        <source>Wireless input</source>
        <translation>Kabelloser Eingang</translation>
    </message>
    <message>
        <source>Mains power</source>
        <translation>Netzstrom</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>Nicht verbunden</translation>
    </message>
    <message>
        <source>Its power supply tells the system nothing, so there is no charger to read here.</source>
        <translation>Sein Netzteil teilt dem System nichts mit, daher gibt es hier kein Ladegerät auszulesen.</translation>
    </message>
    <message>
        <source>Well under the adapter&apos;s rating while the system is thermally throttling — the ceiling right now is heat, not the charger.</source>
        <translation>Deutlich unter dem Nennwert des Netzteils, während das System thermisch drosselt – die Grenze ist gerade die Wärme, nicht das Ladegerät.</translation>
    </message>
    <message>
        <source>Above 80% the charger tapers to constant-voltage, so low draw here is normal battery chemistry, not a weak charger.</source>
        <translation>Über 80 % geht das Laden in Konstantspannung über; geringe Leistung ist hier also normale Akkuchemie, kein schwaches Ladegerät.</translation>
    </message>
    <message>
        <source>Wireless charging is capped well below what the adapter could deliver over the cable.</source>
        <translation>Kabelloses Laden ist deutlich unter dem begrenzt, was das Netzteil über Kabel liefern könnte.</translation>
    </message>
    <message>
        <source>Wireless</source>
        <translation>Kabellos</translation>
    </message>
    <message>
        <source>USB-C</source>
        <translation>USB-C</translation>
    </message>
    <message>
        <source>USB</source>
        <translation>USB</translation>
    </message>
    <message>
        <source>Mains</source>
        <translation>Stromnetz</translation>
    </message>
    <message>
        <source>Wired</source>
        <translation>Kabel</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Manufacturer</source>
        <translation>Hersteller</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Modell</translation>
    </message>
    <message>
        <source>Serial</source>
        <translation>Seriennummer</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Quelle</translation>
    </message>
    <message>
        <source>Negotiated max</source>
        <translation>Ausgehandeltes Maximum</translation>
    </message>
    <message>
        <source>Transport</source>
        <translation>Übertragung</translation>
    </message>
</context>
<context>
    <name>BackgroundRecorder</name>
    <message>
        <source>Not available: no systemd user manager answers in this session, so Corvane cannot run in the background here. Charges are recorded while the window is open.</source>
        <translation>Nicht verfügbar: In dieser Sitzung antwortet kein systemd-Benutzerdienst, daher kann Corvane hier nicht im Hintergrund laufen. Ladungen werden aufgezeichnet, solange das Fenster offen ist.</translation>
    </message>
    <message>
        <source>Not available: the background recorder (%1) is not installed with this copy of Corvane. Charges are recorded while the window is open.</source>
        <translation>Nicht verfügbar: Der Hintergrundaufzeichner (%1) ist mit dieser Kopie von Corvane nicht installiert. Ladungen werden aufgezeichnet, solange das Fenster offen ist.</translation>
    </message>
    <message>
        <source>Starting the background recorder…</source>
        <translation>Der Hintergrundaufzeichner wird gestartet …</translation>
    </message>
    <message>
        <source>Stopping the background recorder…</source>
        <translation>Der Hintergrundaufzeichner wird beendet …</translation>
    </message>
    <message>
        <source>Charges are recorded in the background, with the window open or closed, for as long as you are logged in and the device is awake.</source>
        <translation>Ladungen werden im Hintergrund aufgezeichnet, ob das Fenster offen oder geschlossen ist, solange Sie angemeldet sind und das Gerät wach ist.</translation>
    </message>
    <message>
        <source>The background recorder stopped after an error; it starts again at the next login. &quot;journalctl --user -u %1&quot; says why.</source>
        <translation>Der Hintergrundaufzeichner wurde nach einem Fehler beendet; er startet bei der nächsten Anmeldung wieder. „journalctl --user -u %1“ sagt, warum.</translation>
    </message>
    <message>
        <source>The background recorder starts at the next login.</source>
        <translation>Der Hintergrundaufzeichner startet bei der nächsten Anmeldung.</translation>
    </message>
    <message>
        <source>Charges are recorded only while the window is open.</source>
        <translation>Ladungen werden nur aufgezeichnet, solange das Fenster offen ist.</translation>
    </message>
    <message>
        <source>Could not change the background recorder: %1.</source>
        <translation>Der Hintergrundaufzeichner ließ sich nicht ändern: %1.</translation>
    </message>
</context>
<context>
    <name>BatteryCenterBridge</name>
    <message>
        <source>Unknown device</source>
        <translation>Unbekanntes Gerät</translation>
    </message>
</context>
<context>
    <name>ChargeAlerts</name>
    <message>
        <source>%1 min</source>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>%1 h %2 min</source>
        <translation>%1 h %2 min</translation>
    </message>
    <message>
        <source>Charged to %1 % in %2, %3 Wh into the battery: you can unplug the charger.</source>
        <translation>In %2 auf %1 % geladen, %3 Wh in den Akku: Sie können das Ladegerät abziehen.</translation>
    </message>
    <message>
        <source>Charged to %1 % in %2: you can unplug the charger.</source>
        <translation>In %2 auf %1 % geladen: Sie können das Ladegerät abziehen.</translation>
    </message>
    <message>
        <source>Charged to %1 %: you can unplug the charger.</source>
        <translation>Auf %1 % geladen: Sie können das Ladegerät abziehen.</translation>
    </message>
    <message>
        <source>Battery charged</source>
        <translation>Akku geladen</translation>
    </message>
    <message>
        <source>Charging stopped at the %1 % limit after %2: the battery is held there to last longer.</source>
        <translation>Laden nach %2 an der Grenze von %1 % beendet: Der Akku wird dort gehalten, damit er länger hält.</translation>
    </message>
    <message>
        <source>Charging stopped at the %1 % limit: the battery is held there to last longer.</source>
        <translation>Laden an der Grenze von %1 % beendet: Der Akku wird dort gehalten, damit er länger hält.</translation>
    </message>
    <message>
        <source>Charged to the limit</source>
        <translation>Bis zur Ladegrenze geladen</translation>
    </message>
    <message>
        <source>Charging slowed by heat: %1 reaches the battery while the system cools down (%2 °C).</source>
        <translation>Laden durch Wärme gebremst: %1 erreichen den Akku, während das System abkühlt (%2 °C).</translation>
    </message>
    <message>
        <source>Charging slowed by heat: %1 reaches the battery while the system cools down.</source>
        <translation>Laden durch Wärme gebremst: %1 erreichen den Akku, während das System abkühlt.</translation>
    </message>
    <message>
        <source>Charging slowed by heat: the system has been throttling for a minute to cool down.</source>
        <translation>Laden durch Wärme gebremst: Das System drosselt seit einer Minute, um abzukühlen.</translation>
    </message>
    <message>
        <source>Charging slowed by heat</source>
        <translation>Laden durch Wärme gebremst</translation>
    </message>
    <message>
        <source>Contract %1 of a %2 charger: the cable or port limits it.</source>
        <translation>Vereinbart %1 von einem %2-Ladegerät: Das Kabel oder der Anschluss begrenzt es.</translation>
    </message>
    <message>
        <source>%1 contract %2 of a %3 charger: the cable or port limits it.</source>
        <translation>%1-Vereinbarung %2 von einem %3-Ladegerät: Das Kabel oder der Anschluss begrenzt es.</translation>
    </message>
    <message>
        <source>Charger held back</source>
        <translation>Ladegerät ausgebremst</translation>
    </message>
    <message>
        <source>The battery gives %1 while plugged in: the system draws more than the %2 charger gives.</source>
        <translation>Der Akku gibt %1 ab, obwohl eingesteckt: Das System braucht mehr, als das %2-Ladegerät liefert.</translation>
    </message>
    <message>
        <source>The battery gives %1 while plugged in: the system draws more than the charger gives.</source>
        <translation>Der Akku gibt %1 ab, obwohl eingesteckt: Das System braucht mehr, als das Ladegerät liefert.</translation>
    </message>
    <message>
        <source>Battery draining on the charger</source>
        <translation>Akku entlädt sich am Ladegerät</translation>
    </message>
    <message>
        <source>%1 battery low</source>
        <translation>%1: Akku schwach</translation>
    </message>
    <message>
        <source>%1 is at %2 %: charge it soon.</source>
        <translation>%1 ist bei %2 %: Bitte bald laden.</translation>
    </message>
</context>
<context>
    <name>ChargeLimit</name>
    <message>
        <source>No limit: charging goes on to 100%, and resumes below %1%.</source>
        <translation>Keine Grenze: Geladen wird bis 100 %, und wieder unter %1 %.</translation>
    </message>
    <message>
        <source>No limit: charging goes on to 100%.</source>
        <translation>Keine Grenze: Geladen wird bis 100 %.</translation>
    </message>
    <message>
        <source>Charging stops at %1%, resumes below %2%.</source>
        <translation>Das Laden endet bei %1 % und beginnt wieder unter %2 %.</translation>
    </message>
    <message>
        <source>Charging stops at %1%.</source>
        <translation>Das Laden endet bei %1 %.</translation>
    </message>
    <message>
        <source>Charging is held by the charge limit: it stopped at %1% and resumes below %2%.</source>
        <translation>Die Ladegrenze hält das Laden an: Es endete bei %1 % und beginnt wieder unter %2 %.</translation>
    </message>
    <message>
        <source>Charging is held by the charge limit of %1%.</source>
        <translation>Die Ladegrenze von %1 % hält das Laden an.</translation>
    </message>
    <message>
        <source>No limit offered: this computer has no battery of its own.</source>
        <translation>Keine Ladegrenze verfügbar: Dieser Computer hat keinen eigenen Akku.</translation>
    </message>
    <message>
        <source>No limit shown: the battery&apos;s driver is not known here, so neither are its charge thresholds.</source>
        <translation>Keine Ladegrenze angezeigt: Der Treiber des Akkus ist hier nicht bekannt, also auch nicht seine Ladeschwellen.</translation>
    </message>
    <message>
        <source>No limit offered: the driver of %1 (%2) has no charge thresholds, so there is nothing to set.</source>
        <translation>Keine Ladegrenze verfügbar: Der Treiber von %1 (%2) bietet keine Ladeschwellen, es gibt nichts einzustellen.</translation>
    </message>
    <message>
        <source>No limit offered: the driver of %1 has no charge thresholds, so there is nothing to set.</source>
        <translation>Keine Ladegrenze verfügbar: Der Treiber von %1 bietet keine Ladeschwellen, es gibt nichts einzustellen.</translation>
    </message>
    <message>
        <source>Not kept by Corvane: a limit set elsewhere may be forgotten at the next start.</source>
        <translation>Nicht von Corvane gesichert: Eine anderswo gesetzte Grenze kann beim nächsten Start verloren gehen.</translation>
    </message>
    <message>
        <source>Lifted for one full charge: back to %1% once the battery is full.</source>
        <translation>Für eine volle Ladung aufgehoben: zurück auf %1 %, sobald der Akku voll ist.</translation>
    </message>
    <message>
        <source>Kept by Corvane: written again at every start and after every resume.</source>
        <translation>Von Corvane gesichert: bei jedem Start und nach jedem Aufwachen erneut gesetzt.</translation>
    </message>
    <message>
        <source>This window reads a copied tree or a recording, so the limit is only shown: it is set on this computer&apos;s own battery.</source>
        <translation>Dieses Fenster liest einen kopierten Baum oder eine Aufzeichnung, daher wird die Grenze nur angezeigt: Gesetzt wird sie am eigenen Akku dieses Computers.</translation>
    </message>
    <message>
        <source>The charge-limit helper or pkexec is not installed: only UPower&apos;s own limit can be switched on or off here.</source>
        <translation>Das Hilfsprogramm für die Ladegrenze oder pkexec ist nicht installiert: Hier lässt sich nur die eigene Grenze von UPower ein- oder ausschalten.</translation>
    </message>
    <message>
        <source>The charge-limit helper or pkexec is not installed, so the limit can only be shown.</source>
        <translation>Das Hilfsprogramm für die Ladegrenze oder pkexec ist nicht installiert, daher kann die Grenze nur angezeigt werden.</translation>
    </message>
    <message>
        <source>Charging to 100% once, then back to the limit.</source>
        <translation>Einmal bis 100 % laden, dann zurück zur Grenze.</translation>
    </message>
    <message>
        <source>Set, and kept for the next start.</source>
        <translation>Gesetzt und für den nächsten Start gesichert.</translation>
    </message>
    <message>
        <source>Not set: %1</source>
        <translation>Nicht gesetzt: %1</translation>
    </message>
    <message>
        <source>the request was refused.</source>
        <translation>die Anfrage wurde abgelehnt.</translation>
    </message>
    <message>
        <source>the battery&apos;s driver refused it.</source>
        <translation>der Treiber des Akkus hat sie abgelehnt.</translation>
    </message>
    <message>
        <source>Not set: permission was not given.</source>
        <translation>Nicht gesetzt: Die Berechtigung wurde nicht erteilt.</translation>
    </message>
    <message>
        <source>%1% limit in %2 (estimated)</source>
        <translation>Grenze von %1 % in %2 (geschätzt)</translation>
    </message>
    <message>
        <source>Held at %1%</source>
        <translation>Angehalten bei %1 %</translation>
    </message>
    <message>
        <source>thresholds the firmware chooses</source>
        <translation>Schwellen, die die Firmware wählt</translation>
    </message>
    <message>
        <source>stops at %1%, resumes below %2%</source>
        <translation>endet bei %1 % und beginnt wieder unter %2 %</translation>
    </message>
    <message>
        <source>stops at %1%</source>
        <translation>endet bei %1 %</translation>
    </message>
    <message>
        <source>Set through UPower: this is its own limit (%1), which UPower keeps and writes again when it starts.</source>
        <translation>Gesetzt über UPower: Das ist seine eigene Grenze (%1), die UPower sichert und bei jedem Start erneut setzt.</translation>
    </message>
    <message>
        <source>Set through UPower: its own limit is switched off.</source>
        <translation>Gesetzt über UPower: Seine eigene Grenze wird ausgeschaltet.</translation>
    </message>
    <message>
        <source>Set through Corvane&apos;s helper, which needs administrator rights (polkit allows the user at the computer without a password). UPower&apos;s own limit is switched off first, so that it does not write its preset over this one.</source>
        <translation>Gesetzt über das Hilfsprogramm von Corvane, das Administratorrechte braucht (polkit erlaubt es der Person am Computer ohne Passwort). Die eigene Grenze von UPower wird zuerst ausgeschaltet, damit UPower seine Voreinstellung nicht darüber schreibt.</translation>
    </message>
    <message>
        <source>Set through Corvane&apos;s helper, which needs administrator rights (polkit allows the user at the computer without a password).</source>
        <translation>Gesetzt über das Hilfsprogramm von Corvane, das Administratorrechte braucht (polkit erlaubt es der Person am Computer ohne Passwort).</translation>
    </message>
    <message>
        <source>UPower&apos;s own limit (%1): UPower keeps it and writes it again when it starts.</source>
        <translation>Die eigene Grenze von UPower (%1): UPower sichert sie und setzt sie bei jedem Start erneut.</translation>
    </message>
    <message>
        <source>No limit: UPower&apos;s own limit is off, so charging goes on to 100%.</source>
        <translation>Keine Grenze: Die eigene Grenze von UPower ist aus, geladen wird also bis 100 %.</translation>
    </message>
    <message>
        <source>Charging is limited by UPower: it %1.</source>
        <translation>UPower begrenzt das Laden: Es %1.</translation>
    </message>
    <message>
        <source>Charging is limited by UPower: the firmware chooses the thresholds.</source>
        <translation>UPower begrenzt das Laden: Die Firmware wählt die Schwellen.</translation>
    </message>
    <message>
        <source>UPower&apos;s own limit (%1) is lifted for one full charge: Corvane switches it on again once the battery is full.</source>
        <translation>Die eigene Grenze von UPower (%1) ist für eine volle Ladung aufgehoben: Corvane schaltet sie wieder ein, sobald der Akku voll ist.</translation>
    </message>
    <message>
        <source>UPower&apos;s own limit is off now: switch it on again with its preset.</source>
        <translation>Die eigene Grenze von UPower ist jetzt aus: Schalten Sie sie mit ihrer Voreinstellung wieder ein.</translation>
    </message>
    <message>
        <source>Charging to 100% once, then UPower&apos;s limit is switched on again.</source>
        <translation>Einmal bis 100 % laden, dann wird die Grenze von UPower wieder eingeschaltet.</translation>
    </message>
    <message>
        <source>Set: UPower&apos;s own limit is on.</source>
        <translation>Gesetzt: Die eigene Grenze von UPower ist ein.</translation>
    </message>
    <message>
        <source>Set: UPower&apos;s own limit is off.</source>
        <translation>Gesetzt: Die eigene Grenze von UPower ist aus.</translation>
    </message>
    <message>
        <source>Not set: UPower was not given permission to change its limit (polkit refused it).</source>
        <translation>Nicht gesetzt: UPower erhielt keine Erlaubnis, seine Grenze zu ändern (polkit hat abgelehnt).</translation>
    </message>
    <message>
        <source>UPower could not change its limit.</source>
        <translation>UPower konnte seine Grenze nicht ändern.</translation>
    </message>
</context>
<context>
    <name>ChargeLimitPanel</name>
    <message>
        <source>Charge limit</source>
        <translation>Ladegrenze</translation>
    </message>
    <message>
        <source>Stop charging at</source>
        <translation>Laden beenden bei</translation>
    </message>
    <message>
        <source>%1%</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>Resume below</source>
        <translation>Wieder laden unter</translation>
    </message>
    <message>
        <source>80%</source>
        <translation>80 %</translation>
    </message>
    <message>
        <source>100%</source>
        <translation>100 %</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>Setzen</translation>
    </message>
    <message>
        <source>Charge to full once</source>
        <translation>Einmal voll laden</translation>
    </message>
    <message>
        <source>Switch UPower&apos;s limit off</source>
        <translation>Grenze von UPower ausschalten</translation>
    </message>
    <message>
        <source>Switch UPower&apos;s limit on</source>
        <translation>Grenze von UPower einschalten</translation>
    </message>
</context>
<context>
    <name>Dashboard</name>
    <message>
        <source>from charger</source>
        <translation>vom Ladegerät</translation>
    </message>
    <message>
        <source>into battery</source>
        <translation>in den Akku</translation>
    </message>
    <message>
        <source>drawn from battery</source>
        <translation>aus dem Akku entnommen</translation>
    </message>
    <message>
        <source>from battery (%-rate estimate)</source>
        <translation>aus dem Akku (Schätzung aus der %-Rate)</translation>
    </message>
    <message>
        <source>%1 W to cell</source>
        <translation>%1 W in die Zelle</translation>
    </message>
    <message>
        <source>full in %1</source>
        <translation>voll in %1</translation>
    </message>
    <message>
        <source>empty in %1</source>
        <translation>leer in %1</translation>
    </message>
    <message>
        <source>inferred</source>
        <translation>erschlossen</translation>
    </message>
    <message>
        <source>Low Power</source>
        <translation>Stromsparen</translation>
    </message>
    <message>
        <source>%1 for %2</source>
        <translation>%1 seit %2</translation>
    </message>
    <message>
        <source>%1 samples</source>
        <translation>%1 Messpunkte</translation>
    </message>
    <message>
        <source>idle</source>
        <translation>Leerlauf</translation>
    </message>
    <message>
        <source>No battery was found, so there is no charge to measure.</source>
        <translation>Es wurde kein Akku gefunden, also gibt es keine Ladung zu messen.</translation>
    </message>
    <message>
        <source>full in %1 (estimated)</source>
        <translation>voll in %1 (geschätzt)</translation>
    </message>
    <message>
        <source>empty in %1 (estimated)</source>
        <translation>leer in %1 (geschätzt)</translation>
    </message>
    <message>
        <source>%1 of adapter</source>
        <translation>%1 des Netzteils</translation>
    </message>
</context>
<context>
    <name>Device</name>
    <message>
        <source>This computer runs on mains power; it has no battery.</source>
        <translation>Dieser Computer läuft am Stromnetz; er hat keinen Akku.</translation>
    </message>
</context>
<context>
    <name>DevicesView</name>
    <message>
        <source>Devices</source>
        <translation>Geräte</translation>
    </message>
    <message>
        <source>This device</source>
        <translation>Dieses Gerät</translation>
    </message>
    <message>
        <source>Accessories</source>
        <translation>Zubehör</translation>
    </message>
    <message>
        <source>charging</source>
        <translation>lädt</translation>
    </message>
    <message>
        <source>low</source>
        <translation>niedrig</translation>
    </message>
    <message>
        <source>Internal</source>
        <translation>Intern</translation>
    </message>
    <message>
        <source>Wired</source>
        <translation>Kabel</translation>
    </message>
    <message>
        <source>Wireless</source>
        <translation>Kabellos</translation>
    </message>
    <message>
        <source> W in</source>
        <translation> W hinein</translation>
    </message>
    <message>
        <source>on battery</source>
        <translation>im Akkubetrieb</translation>
    </message>
</context>
<context>
    <name>HealthPanel</name>
    <message>
        <source>Battery health</source>
        <translation>Akkuzustand</translation>
    </message>
    <message>
        <source>Reported</source>
        <translation>Gemeldet</translation>
    </message>
    <message>
        <source>Measured</source>
        <translation>Gemessen</translation>
    </message>
    <message>
        <source>Measured by Corvane</source>
        <translation>Von Corvane gemessen</translation>
    </message>
    <message>
        <source>Trend</source>
        <translation>Trend</translation>
    </message>
    <message>
        <source>Charge cycles</source>
        <translation>Ladezyklen</translation>
    </message>
    <message>
        <source>Lost per year, of design</source>
        <translation>Verlust pro Jahr (Nennkap.)</translation>
    </message>
    <message>
        <source>Lost per 100 cycles, of design</source>
        <translation>Verlust je 100 Zyklen (Nennkap.)</translation>
    </message>
</context>
<context>
    <name>HistoryNotices</name>
    <message>
        <source>This history is read-only here: another Corvane (process %1) is recording into %2. This window shows the charges it saves.</source>
        <translation>Dieser Verlauf ist hier schreibgeschützt: Ein anderes Corvane (Prozess %1) zeichnet in %2 auf. Dieses Fenster zeigt die Ladungen, die es speichert.</translation>
    </message>
    <message>
        <source>This history is read-only here: another Corvane is recording into %1. This window shows the charges it saves.</source>
        <translation>Dieser Verlauf ist hier schreibgeschützt: Ein anderes Corvane zeichnet in %1 auf. Dieses Fenster zeigt die Ladungen, die es speichert.</translation>
    </message>
    <message>
        <source>This history is read-only: %1 cannot be locked (%2). Charges seen here are not saved.</source>
        <translation>Dieser Verlauf ist schreibgeschützt: %1 lässt sich nicht sperren (%2). Hier gesehene Ladungen werden nicht gespeichert.</translation>
    </message>
    <message>
        <source>This history is read-only, as asked. Charges seen here are not saved.</source>
        <translation>Dieser Verlauf ist wie gewünscht schreibgeschützt. Hier gesehene Ladungen werden nicht gespeichert.</translation>
    </message>
    <message>
        <source>Saving failed: %1. The sessions stay in this window; the next save tries again.</source>
        <translation>Speichern fehlgeschlagen: %1. Die Sitzungen bleiben in diesem Fenster; das nächste Speichern versucht es erneut.</translation>
    </message>
    <message>
        <source>Not deleted: %1.</source>
        <translation>Nicht gelöscht: %1.</translation>
    </message>
    <message>
        <source>The saved history could not be read. It is kept unchanged as %1, and a new history was started.</source>
        <translation>Der gespeicherte Verlauf konnte nicht gelesen werden. Er bleibt unverändert als %1 erhalten, und ein neuer Verlauf wurde begonnen.</translation>
    </message>
    <message>
        <source>%1 could not be read. It is kept unchanged as %2, and a new one was started.</source>
        <translation>%1 konnte nicht gelesen werden. Die Datei bleibt unverändert als %2 erhalten, und eine neue wurde begonnen.</translation>
    </message>
    <message>
        <source>%1 was not saved: %2.</source>
        <translation>%1 wurde nicht gespeichert: %2.</translation>
    </message>
</context>
<context>
    <name>HistoryView</name>
    <message>
        <source>Export sessions</source>
        <translation>Sitzungen exportieren</translation>
    </message>
    <message>
        <source>CSV, one row per sample (*.csv)</source>
        <translation>CSV, eine Zeile pro Messpunkt (*.csv)</translation>
    </message>
    <message>
        <source>JSON, as the session file (*.json)</source>
        <translation>JSON, wie die Sitzungsdatei (*.json)</translation>
    </message>
    <message>
        <source>Deleted “%1”</source>
        <translation>„%1“ gelöscht</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
</context>
<context>
    <name>NotificationSwitches</name>
    <message>
        <source>Sent by the background recorder, or by this window while none runs; each at most once per charge.</source>
        <translation>Gesendet von der Hintergrundaufzeichnung oder, solange keine läuft, von diesem Fenster; jede höchstens einmal pro Ladung.</translation>
    </message>
</context>
<context>
    <name>NotificationsPanel</name>
    <message>
        <source>Show live watts in the panel</source>
        <translation>Aktuelle Watt in der Leiste zeigen</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>Mitteilungen</translation>
    </message>
    <message>
        <source>Charged to full or to the limit</source>
        <translation>Voll oder bis zur Ladegrenze geladen</translation>
    </message>
    <message>
        <source>Charging slowed by heat</source>
        <translation>Laden durch Wärme gebremst</translation>
    </message>
    <message>
        <source>Charger gives far less than it can</source>
        <translation>Ladegerät liefert weit weniger, als es kann</translation>
    </message>
    <message>
        <source>Accessory battery low</source>
        <translation>Zubehörakku schwach</translation>
    </message>
</context>
<context>
    <name>PanelIndicator</name>
    <message>
        <source>Wireless</source>
        <translation>Kabellos</translation>
    </message>
    <message>
        <source>External power</source>
        <translation>Externe Stromversorgung</translation>
    </message>
    <message>
        <source>Battery</source>
        <translation>Akku</translation>
    </message>
    <message>
        <source>%1 W from charger</source>
        <translation>%1 W vom Ladegerät</translation>
    </message>
    <message>
        <source>%1 W from battery</source>
        <translation>%1 W aus dem Akku</translation>
    </message>
    <message>
        <source>0 W</source>
        <translation>0 W</translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>%1 h %2 min</source>
        <translation>%1 h %2 min</translation>
    </message>
    <message>
        <source>Charging</source>
        <translation>Lädt</translation>
    </message>
    <message>
        <source>On battery</source>
        <translation>Akkubetrieb</translation>
    </message>
    <message>
        <source>Charging on hold</source>
        <translation>Laden angehalten</translation>
    </message>
    <message>
        <source>Fully charged</source>
        <translation>Vollständig geladen</translation>
    </message>
    <message>
        <source>Plugged in, not charging</source>
        <translation>Angeschlossen, lädt nicht</translation>
    </message>
    <message>
        <source>No battery</source>
        <translation>Kein Akku</translation>
    </message>
    <message>
        <source>Not known yet</source>
        <translation>Noch nicht bekannt</translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>full in %1</source>
        <translation>voll in %1</translation>
    </message>
    <message>
        <source>empty in %1</source>
        <translation>leer in %1</translation>
    </message>
    <message>
        <source>No live figures: nothing records now. Open Corvane, or turn on recording in the background in its settings.</source>
        <translation>Keine aktuellen Werte: Gerade zeichnet nichts auf. Öffnen Sie Corvane oder schalten Sie in den Einstellungen die Aufzeichnung im Hintergrund ein.</translation>
    </message>
    <message>
        <source>from %1</source>
        <translation>von %1</translation>
    </message>
    <message>
        <source>throttled by heat</source>
        <translation>durch Wärme gedrosselt</translation>
    </message>
    <message>
        <source>Open Corvane</source>
        <translation>Corvane öffnen</translation>
    </message>
    <message>
        <source>Quit the indicator</source>
        <translation>Anzeige beenden</translation>
    </message>
</context>
<context>
    <name>PanelIndicatorSetting</name>
    <message>
        <source>no configuration folder is known (set HOME or XDG_CONFIG_HOME)</source>
        <translation>kein Konfigurationsordner ist bekannt (HOME oder XDG_CONFIG_HOME setzen)</translation>
    </message>
    <message>
        <source>cannot create %1</source>
        <translation>%1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>cannot remove %1: %2</source>
        <translation>%1 kann nicht entfernt werden: %2</translation>
    </message>
    <message>
        <source>No panel shows indicators here: GNOME needs the AppIndicator extension.</source>
        <translation>Hier zeigt keine Leiste Anzeigen: GNOME braucht dafür die Erweiterung AppIndicator.</translation>
    </message>
    <message>
        <source>No panel shows indicators here: none runs a StatusNotifierWatcher on the session bus.</source>
        <translation>Hier zeigt keine Leiste Anzeigen: Keine betreibt einen StatusNotifierWatcher auf dem Sitzungsbus.</translation>
    </message>
    <message>
        <source>Not turned on: %1.</source>
        <translation>Nicht eingeschaltet: %1.</translation>
    </message>
    <message>
        <source>Still starts at login: %1.</source>
        <translation>Startet weiterhin bei der Anmeldung: %1.</translation>
    </message>
    <message>
        <source>It starts at the next login; it could not be started now (%1).</source>
        <translation>Die Anzeige startet bei der nächsten Anmeldung; jetzt ließ sie sich nicht starten (%1).</translation>
    </message>
</context>
<context>
    <name>PlatformText</name>
    <message>
        <source>A charge session survives the app being backgrounded: it ends when you unplug, not when you switch away. Any stretch the app missed is left out of the totals rather than estimated, and the session says how much of itself was actually measured.</source>
        <translation>Eine Ladesitzung übersteht es, wenn die App in den Hintergrund geht: Sie endet beim Ausstecken, nicht beim Wegwechseln. Jede Strecke, die die App verpasst hat, wird in den Summen ausgelassen statt geschätzt, und die Sitzung sagt, wie viel von ihr tatsächlich gemessen wurde.</translation>
    </message>
    <message>
        <source>Hiding or minimising the window does not end a charge session: Corvane goes on measuring while it is hidden, and the session ends when you unplug. Any stretch Corvane missed — closed, or the system asleep — is left out of the totals rather than estimated, and the session says how much of itself was actually measured.</source>
        <translation>Das Fenster auszublenden oder zu minimieren beendet keine Ladesitzung: Corvane misst weiter, solange es ausgeblendet ist, und die Sitzung endet beim Ausstecken. Jede Strecke, die Corvane verpasst hat – geschlossen oder im Ruhezustand des Systems –, wird in den Summen ausgelassen statt geschätzt, und die Sitzung sagt, wie viel von ihr tatsächlich gemessen wurde.</translation>
    </message>
    <message>
        <source>Throttling: iOS is limiting charge current and clocks.</source>
        <translation>Drosselung: iOS begrenzt Ladestrom und Taktraten.</translation>
    </message>
    <message>
        <source>Throttling: the system is limiting charge current and clocks.</source>
        <translation>Drosselung: Das System begrenzt Ladestrom und Taktraten.</translation>
    </message>
    <message>
        <source>Overheated: charging is suspended until the phone cools.</source>
        <translation>Überhitzt: Das Laden ruht, bis das Telefon abgekühlt ist.</translation>
    </message>
    <message>
        <source>Overheated: charging is suspended until the device cools.</source>
        <translation>Überhitzt: Das Laden ruht, bis das Gerät abgekühlt ist.</translation>
    </message>
    <message>
        <source>Sensors can only be read while Corvane is on screen, so a charge is only recorded for as long as the phone stays awake. With this on, the screen is held on — but only while a charger is connected, never on battery.</source>
        <translation>Die Sensoren lassen sich nur lesen, solange Corvane auf dem Bildschirm ist, also wird eine Ladung nur aufgezeichnet, solange das Telefon wach bleibt. Ist dies eingeschaltet, bleibt der Bildschirm an – aber nur, solange ein Ladegerät angeschlossen ist, nie im Akkubetrieb.</translation>
    </message>
    <message>
        <source>Sensors are only read while Corvane is open, so a charge is only recorded for as long as the device stays awake. With this on, the screen is held on — but only while a charger is connected and Corvane is in front, never on battery.</source>
        <translation>Die Sensoren werden nur gelesen, solange Corvane geöffnet ist, also wird eine Ladung nur aufgezeichnet, solange das Gerät wach bleibt. Ist dies eingeschaltet, bleibt der Bildschirm an – aber nur, solange ein Ladegerät angeschlossen ist und Corvane im Vordergrund steht, nie im Akkubetrieb.</translation>
    </message>
    <message>
        <source>Used only for the %-rate estimate, which is the sole way to see discharge power: no discharge-current sensor is exposed to a sandboxed app. Look up your model&apos;s rating — an iPhone 17 Pro Max is about 19.7 Wh — and enter it here.</source>
        <translation>Wird nur für die Schätzung aus der %-Rate verwendet, den einzigen Weg, die Entladeleistung zu sehen: Einer App in der Sandbox steht kein Sensor für den Entladestrom offen. Schlagen Sie den Nennwert Ihres Modells nach – ein iPhone 17 Pro Max hat etwa 19,7 Wh – und tragen Sie ihn hier ein.</translation>
    </message>
    <message>
        <source>Used only for the %-rate estimate, which shows discharge power when the battery reports neither its current nor its power. Look up your battery&apos;s rating in watt-hours — it is printed on the battery or in the device&apos;s technical data — and enter it here.</source>
        <translation>Wird nur für die Schätzung aus der %-Rate verwendet, die die Entladeleistung zeigt, wenn der Akku weder seinen Strom noch seine Leistung meldet. Schlagen Sie den Nennwert Ihres Akkus in Wattstunden nach – er steht auf dem Akku oder in den technischen Daten des Geräts – und tragen Sie ihn hier ein.</translation>
    </message>
    <message>
        <source>IOKit reported a design capacity of </source>
        <translation>IOKit meldete eine Nennkapazität von </translation>
    </message>
    <message>
        <source>The battery reported a design capacity of </source>
        <translation>Der Akku meldete eine Nennkapazität von </translation>
    </message>
    <message>
        <source>iOS %1</source>
        <translation>iOS %1</translation>
    </message>
    <message>
        <source>%1, Linux %2</source>
        <translation>%1, Linux %2</translation>
    </message>
    <message>
        <source>HID sensors</source>
        <translation>HID-Sensoren</translation>
    </message>
    <message>
        <source>Hardware sensors</source>
        <translation>Hardwaresensoren</translation>
    </message>
    <message>
        <source>Corvane reads the phone&apos;s own power management sensors through private frameworks — IOKit, IOHIDEventSystemClient and BatteryCenter. Nothing leaves the device and nothing is written outside the app&apos;s own container.</source>
        <translation>Corvane liest die Sensoren der Energieverwaltung des Telefons über private Frameworks – IOKit, IOHIDEventSystemClient und BatteryCenter. Nichts verlässt das Gerät, und nichts wird außerhalb des eigenen Containers der App geschrieben.</translation>
    </message>
    <message>
        <source>Corvane reads the device&apos;s own power management sensors through the kernel&apos;s sysfs — power supplies, USB Power Delivery, hwmon and thermal zones — and through UPower and power-profiles-daemon. Nothing leaves the device and nothing is written outside Corvane&apos;s own data and settings folders.</source>
        <translation>Corvane liest die Sensoren der Energieverwaltung des Geräts über das sysfs des Kernels – Stromversorgungen, USB Power Delivery, hwmon und Thermalzonen – sowie über UPower und power-profiles-daemon. Nichts verlässt das Gerät, und nichts wird außerhalb der eigenen Daten- und Einstellungsordner von Corvane geschrieben.</translation>
    </message>
    <message>
        <source>Those APIs are private, so this build is for sideloading only: it cannot pass App Store review, and any iOS update may change or remove what it reads.</source>
        <translation>Diese Schnittstellen sind privat, daher ist dieser Build nur zum Sideloading gedacht: Er kann die App-Store-Prüfung nicht bestehen, und jedes iOS-Update kann ändern oder entfernen, was er liest.</translation>
    </message>
    <message>
        <source>These interfaces are public, but every driver fills in a different part of them: a figure your hardware does not report is shown as &quot;—&quot;, never as 0, and a kernel update may add to or change what Corvane can read.</source>
        <translation>Diese Schnittstellen sind öffentlich, aber jeder Treiber füllt einen anderen Teil davon aus: Ein Wert, den Ihre Hardware nicht meldet, wird als „—“ gezeigt, nie als 0, und ein Kernel-Update kann erweitern oder ändern, was Corvane lesen kann.</translation>
    </message>
    <message>
        <source>Measured for %1 of %2 — the app was backgrounded for the rest, and those gaps are excluded rather than estimated.</source>
        <translation>Gemessen während %1 von %2 – den Rest der Zeit lag die App im Hintergrund, und diese Lücken werden ausgelassen statt geschätzt.</translation>
    </message>
    <message>
        <source>Measured for %1 of %2 — Corvane was closed or the system was asleep for the rest, and those gaps are excluded rather than estimated.</source>
        <translation>Gemessen während %1 von %2 – den Rest der Zeit war Corvane geschlossen oder das System im Ruhezustand, und diese Lücken werden ausgelassen statt geschätzt.</translation>
    </message>
    <message>
        <source>A session starts when you plug in and is saved when you unplug. Energy is integrated from the live sensors, so keep Corvane in the foreground for the totals to cover the whole charge.</source>
        <translation>Eine Sitzung beginnt beim Einstecken und wird beim Ausstecken gespeichert. Die Energie wird aus den laufenden Sensorwerten aufsummiert; lassen Sie Corvane also im Vordergrund, damit die Summen die ganze Ladung abdecken.</translation>
    </message>
    <message>
        <source>A session starts when you plug in and is saved when you unplug. Energy is integrated from the live sensors, so keep Corvane running for the totals to cover the whole charge.</source>
        <translation>Eine Sitzung beginnt beim Einstecken und wird beim Ausstecken gespeichert. Die Energie wird aus den laufenden Sensorwerten aufsummiert; lassen Sie Corvane also laufen, damit die Summen die ganze Ladung abdecken.</translation>
    </message>
    <message>
        <source>MagSafe</source>
        <translation>MagSafe</translation>
    </message>
    <message>
        <source>Wireless</source>
        <translation>Kabellos</translation>
    </message>
    <message>
        <source>USB-C</source>
        <translation>USB-C</translation>
    </message>
    <message>
        <source>Wired</source>
        <translation>Kabel</translation>
    </message>
    <message>
        <source>Lost</source>
        <translation>Verloren</translation>
    </message>
    <message>
        <source>Not stored</source>
        <translation>Verlust</translation>
    </message>
    <message>
        <source>Round trip</source>
        <translation>Wirkungsgrad</translation>
    </message>
    <message>
        <source>Stored share</source>
        <translation>Anteil</translation>
    </message>
    <message>
        <source>Plug in a charger to read its handshake. USB-PD adapters advertise a menu of voltage/current profiles; the phone picks one and this page shows which, alongside what is actually flowing.</source>
        <translation>Schließen Sie ein Ladegerät an, um seine Aushandlung zu lesen. USB-PD-Netzteile bieten ein Menü aus Spannungs- und Stromprofilen an; das Telefon wählt eines, und diese Seite zeigt welches, neben dem, was tatsächlich fließt.</translation>
    </message>
    <message>
        <source>Plug in a charger to read its handshake. USB-PD adapters advertise a menu of voltage/current profiles; the device picks one and this page shows which, alongside what is actually flowing.</source>
        <translation>Schließen Sie ein Ladegerät an, um seine Aushandlung zu lesen. USB-PD-Netzteile bieten ein Menü aus Spannungs- und Stromprofilen an; das Gerät wählt eines, und diese Seite zeigt welches, neben dem, was tatsächlich fließt.</translation>
    </message>
    <message>
        <source>Charging is on hold, so almost nothing is being drawn. Optimized Battery Charging or a charge limit looks exactly like this.</source>
        <translation>Das Laden ist angehalten, daher wird fast nichts aufgenommen. Optimiertes Laden oder eine Ladegrenze sieht genau so aus.</translation>
    </message>
    <message>
        <source>Charging is on hold, so almost nothing is being drawn. A charge threshold set in the firmware or a charge limit looks exactly like this.</source>
        <translation>Das Laden ist angehalten, daher wird fast nichts aufgenommen. Eine in der Firmware gesetzte Ladeschwelle oder eine Ladegrenze sieht genau so aus.</translation>
    </message>
    <message>
        <source>Drawing well under the adapter&apos;s rating. A thin cable, a shared port, or a profile the phone declined can all do this.</source>
        <translation>Die Leistung liegt deutlich unter dem Nennwert des Netzteils. Ein dünnes Kabel, ein geteilter Anschluss oder ein Profil, das das Telefon abgelehnt hat, können das bewirken.</translation>
    </message>
    <message>
        <source>Drawing well under the adapter&apos;s rating. A thin cable, a shared port, or a profile the device declined can all do this.</source>
        <translation>Die Leistung liegt deutlich unter dem Nennwert des Netzteils. Ein dünnes Kabel, ein geteilter Anschluss oder ein Profil, das das Gerät abgelehnt hat, können das bewirken.</translation>
    </message>
    <message>
        <source>This adapter published no PD profile menu. Legacy USB-A chargers and some wireless pads report only a single voltage and current.</source>
        <translation>Dieses Netzteil hat kein PD-Profilmenü veröffentlicht. Ältere USB-A-Ladegeräte und manche kabellosen Ladepads melden nur eine einzige Spannung und einen einzigen Strom.</translation>
    </message>
    <message>
        <source>No PD profile menu is known for this adapter: it published none, or the kernel does not expose USB Power Delivery for this port. Barrel and USB-A chargers and some wireless pads report only a single voltage and current.</source>
        <translation>Für dieses Netzteil ist kein PD-Profilmenü bekannt: Es hat keines veröffentlicht, oder der Kernel stellt USB Power Delivery für diesen Anschluss nicht bereit. Hohlstecker- und USB-A-Ladegeräte und manche kabellosen Ladepads melden nur eine einzige Spannung und einen einzigen Strom.</translation>
    </message>
    <message>
        <source>USB-C input</source>
        <translation>USB-C-Eingang</translation>
    </message>
    <message>
        <source>Charger input</source>
        <translation>Ladeeingang</translation>
    </message>
    <message>
        <source>Accessory battery levels aren&apos;t available on this version of iOS.</source>
        <translation>Ladestände von Zubehör sind in dieser iOS-Version nicht verfügbar.</translation>
    </message>
    <message>
        <source>No connected accessory reports a battery level.</source>
        <translation>Kein verbundenes Zubehör meldet einen Ladestand.</translation>
    </message>
    <message>
        <source>The accessory battery service could not be reached, so accessory battery levels can&apos;t be shown.</source>
        <translation>Der Dienst für Zubehörakkus war nicht erreichbar, daher können keine Ladestände von Zubehör gezeigt werden.</translation>
    </message>
    <message>
        <source>UPower could not be reached, so accessory battery levels can&apos;t be shown.</source>
        <translation>UPower war nicht erreichbar, daher können keine Ladestände von Zubehör gezeigt werden.</translation>
    </message>
    <message>
        <source>Accessory battery levels can&apos;t be shown: %1.</source>
        <translation>Ladestände von Zubehör können nicht gezeigt werden: %1.</translation>
    </message>
    <message>
        <source>Accessory battery levels can&apos;t be shown: %1. They come from UPower.</source>
        <translation>Ladestände von Zubehör können nicht gezeigt werden: %1. Sie kommen von UPower.</translation>
    </message>
    <message>
        <source>The accessory battery service did not answer, so accessory battery levels can&apos;t be shown.</source>
        <translation>Der Dienst für Zubehörakkus hat nicht geantwortet, daher können keine Ladestände von Zubehör gezeigt werden.</translation>
    </message>
    <message>
        <source>UPower did not answer, so accessory battery levels can&apos;t be shown.</source>
        <translation>UPower hat nicht geantwortet, daher können keine Ladestände von Zubehör gezeigt werden.</translation>
    </message>
    <message>
        <source>The accessory battery service gave no device list, so accessory battery levels can&apos;t be shown.</source>
        <translation>Der Dienst für Zubehörakkus lieferte keine Geräteliste, daher können keine Ladestände von Zubehör gezeigt werden.</translation>
    </message>
    <message>
        <source>UPower gave no device list, so accessory battery levels can&apos;t be shown.</source>
        <translation>UPower lieferte keine Geräteliste, daher können keine Ladestände von Zubehör gezeigt werden.</translation>
    </message>
    <message>
        <source>The temperatures are measured; the positions are not. iOS reports sensor names and values and no coordinates at all, so each zone is drawn at a fixed spot that follows the usual layout of a recent iPhone — logic board up top behind the cameras, battery through the middle, charge IC by the port. Real layouts differ by model. Read this as a legend for the list below, not as a map of your phone.</source>
        <translation>Die Temperaturen sind gemessen, die Positionen nicht. iOS meldet Sensornamen und Werte, aber keinerlei Koordinaten, daher wird jede Zone an einer festen Stelle gezeichnet, die dem üblichen Aufbau eines aktuellen iPhones folgt – Hauptplatine oben hinter den Kameras, Akku in der Mitte, Lade-IC am Anschluss. Der tatsächliche Aufbau unterscheidet sich je nach Modell. Lesen Sie dies als Legende zur Liste unten, nicht als Karte Ihres Telefons.</translation>
    </message>
    <message>
        <source>The temperatures are measured; the positions are not. Linux reports sensor names and values and no coordinates at all, so each zone is drawn at a fixed spot that follows the usual layout of a phone — processor up top beside the cameras, battery through the middle, charge IC by the port. Real layouts differ by model. Read this as a legend for the list below, not as a map of your phone.</source>
        <translation>Die Temperaturen sind gemessen, die Positionen nicht. Linux meldet Sensornamen und Werte, aber keinerlei Koordinaten, daher wird jede Zone an einer festen Stelle gezeichnet, die dem üblichen Aufbau eines Telefons folgt – Prozessor oben neben den Kameras, Akku in der Mitte, Lade-IC am Anschluss. Der tatsächliche Aufbau unterscheidet sich je nach Modell. Lesen Sie dies als Legende zur Liste unten, nicht als Karte Ihres Telefons.</translation>
    </message>
    <message>
        <source>The temperatures are measured; the positions are not. Linux reports sensor names and values and no coordinates at all, so each zone is drawn at a fixed spot that follows the usual layout of a laptop — processor and storage under the keyboard, battery along the palm rest, charger by the side port, radios near the hinge, display in the lid. Real layouts differ by model. Read this as a legend for the list below, not as a map of your laptop.</source>
        <translation>Die Temperaturen sind gemessen, die Positionen nicht. Linux meldet Sensornamen und Werte, aber keinerlei Koordinaten, daher wird jede Zone an einer festen Stelle gezeichnet, die dem üblichen Aufbau eines Laptops folgt – Prozessor und Speicher unter der Tastatur, Akku entlang der Handballenauflage, Ladeteil am seitlichen Anschluss, Funkmodule nahe dem Scharnier, Bildschirm im Deckel. Der tatsächliche Aufbau unterscheidet sich je nach Modell. Lesen Sie dies als Legende zur Liste unten, nicht als Karte Ihres Laptops.</translation>
    </message>
    <message>
        <source>The temperatures are measured; the positions are not. Linux reports sensor names and values and no coordinates at all, so each zone is drawn at a fixed spot that follows the usual layout of a desktop tower — processor at the top of the board, storage below it, power supply at the bottom. Real layouts differ by model. Read this as a legend for the list below, not as a map of your computer.</source>
        <translation>Die Temperaturen sind gemessen, die Positionen nicht. Linux meldet Sensornamen und Werte, aber keinerlei Koordinaten, daher wird jede Zone an einer festen Stelle gezeichnet, die dem üblichen Aufbau eines Tower-PCs folgt – Prozessor oben auf der Hauptplatine, Speicher darunter, Netzteil unten. Der tatsächliche Aufbau unterscheidet sich je nach Modell. Lesen Sie dies als Legende zur Liste unten, nicht als Karte Ihres Computers.</translation>
    </message>
    <message>
        <source>IOPMPowerSource</source>
        <translation>IOPMPowerSource</translation>
    </message>
    <message>
        <source>power supply %1</source>
        <translation>Stromversorgung %1</translation>
    </message>
    <message>
        <source>the battery&apos;s power supply</source>
        <translation>Stromversorgung des Akkus</translation>
    </message>
    <message>
        <source>No temperature sensors were found. The simulator has none; on a device they appear as soon as the app has read the HID service list.</source>
        <translation>Es wurden keine Temperatursensoren gefunden. Der Simulator hat keine; auf einem Gerät erscheinen sie, sobald die App die Liste der HID-Dienste gelesen hat.</translation>
    </message>
    <message>
        <source>No temperature sensors were found. This system shows none in hwmon or in its thermal zones; they appear here as soon as a driver provides one.</source>
        <translation>Es wurden keine Temperatursensoren gefunden. Dieses System zeigt keine in hwmon oder in seinen Thermalzonen; sie erscheinen hier, sobald ein Treiber einen bereitstellt.</translation>
    </message>
    <message>
        <source>from MagSafe</source>
        <translation>von MagSafe</translation>
    </message>
    <message>
        <source>from wireless charger</source>
        <translation>vom kabellosen Ladegerät</translation>
    </message>
    <message>
        <source>Lost as heat</source>
        <translation>Als Wärme verloren</translation>
    </message>
    <message>
        <source>System and losses</source>
        <translation>System + Verluste</translation>
    </message>
    <message>
        <source>Efficiency</source>
        <translation>Wirkungsgrad</translation>
    </message>
    <message>
        <source>Share to cell</source>
        <translation>Anteil in die Zelle</translation>
    </message>
    <message>
        <source>Charging wirelessly. The charge IC exposes the coil&apos;s voltage but no current to pair with it, so the power coming in cannot be measured — only what reaches the cell. The figure the charger reports about itself is a ceiling, not a reading, and does not move.</source>
        <translation>Kabelloses Laden. Der Lade-IC gibt die Spannung der Spule preis, aber keinen Strom dazu, daher lässt sich die eingehende Leistung nicht messen – nur, was die Zelle erreicht. Der Wert, den das Ladegerät über sich selbst meldet, ist eine Obergrenze, kein Messwert, und bewegt sich nicht.</translation>
    </message>
    <message>
        <source>Charging wirelessly. The driver reports the coil&apos;s voltage but no current to pair with it, so the power coming in cannot be measured — only what reaches the cell. The figure the charger reports about itself is a ceiling, not a reading, and does not move.</source>
        <translation>Kabelloses Laden. Der Treiber meldet die Spannung der Spule, aber keinen Strom dazu, daher lässt sich die eingehende Leistung nicht messen – nur, was die Zelle erreicht. Der Wert, den das Ladegerät über sich selbst meldet, ist eine Obergrenze, kein Messwert, und bewegt sich nicht.</translation>
    </message>
    <message>
        <source>Plug in to start measuring. Energy is integrated from the live sensors while the app is open, and saved to History when you unplug.</source>
        <translation>Stecken Sie ein, um die Messung zu beginnen. Die Energie wird aus den laufenden Sensorwerten aufsummiert, solange die App geöffnet ist, und beim Ausstecken im Verlauf gespeichert.</translation>
    </message>
    <message>
        <source>Plug in to start measuring. Energy is integrated from the live sensors while Corvane runs, and saved to History when you unplug.</source>
        <translation>Stecken Sie ein, um die Messung zu beginnen. Die Energie wird aus den laufenden Sensorwerten aufsummiert, solange Corvane läuft, und beim Ausstecken im Verlauf gespeichert.</translation>
    </message>
    <message>
        <source>No HID power sensors were found. On the simulator this is expected — IOKit reads the Mac&apos;s battery and the phone&apos;s PMU sensors do not exist. Run on the device for real numbers.</source>
        <translation>Es wurden keine HID-Leistungssensoren gefunden. Im Simulator ist das zu erwarten – IOKit liest den Akku des Mac, und die PMU-Sensoren des Telefons gibt es nicht. Für echte Werte auf dem Gerät ausführen.</translation>
    </message>
    <message>
        <source>No hardware power sensors were found: this device&apos;s drivers expose no charger or battery-rail readings and no temperatures through sysfs. Figures the battery reports itself are still shown.</source>
        <translation>Es wurden keine Hardware-Leistungssensoren gefunden: Die Treiber dieses Geräts stellen über sysfs weder Messwerte des Ladegeräts oder der Akkuschiene noch Temperaturen bereit. Werte, die der Akku selbst meldet, werden weiterhin gezeigt.</translation>
    </message>
    <message>
        <source>Measured for %1 of %2 — the system was asleep, or neither Corvane nor its background recorder was running, for the rest, and those gaps are excluded rather than estimated.</source>
        <translation>Gemessen während %1 von %2 – den Rest der Zeit war das System im Ruhezustand oder weder Corvane noch sein Hintergrundaufzeichner liefen, und diese Lücken werden ausgelassen statt geschätzt.</translation>
    </message>
    <message>
        <source>A session starts when you plug in and is saved when you unplug. The background recorder integrates the energy from the live sensors with the window open or closed.</source>
        <translation>Eine Sitzung beginnt beim Einstecken und wird beim Ausstecken gespeichert. Der Hintergrundaufzeichner summiert die Energie aus den laufenden Sensorwerten auf, ob das Fenster offen oder geschlossen ist.</translation>
    </message>
    <message>
        <source>The background recorder reads the sensors with the window open or closed, so a charge is recorded for as long as the device stays awake. With this on, the screen is held on — but only while a charger is connected and Corvane is in front, never on battery.</source>
        <translation>Der Hintergrundaufzeichner liest die Sensoren, ob das Fenster offen oder geschlossen ist, also wird eine Ladung aufgezeichnet, solange das Gerät wach bleibt. Ist dies eingeschaltet, bleibt der Bildschirm an – aber nur, solange ein Ladegerät angeschlossen ist und Corvane im Vordergrund steht, nie im Akkubetrieb.</translation>
    </message>
    <message>
        <source>Into cell</source>
        <translation>In Zelle</translation>
    </message>
    <message>
        <source>Into battery</source>
        <translation>In den Akku</translation>
    </message>
    <message>
        <source>Peak into cell</source>
        <translation>Spitze in die Zelle</translation>
    </message>
    <message>
        <source>Peak into battery</source>
        <translation>Spitze in den Akku</translation>
    </message>
    <message>
        <source>Charge IC</source>
        <translation>Lade-IC</translation>
    </message>
    <message>
        <source>Charger chip</source>
        <translation>Ladechip</translation>
    </message>
    <message>
        <source>SoC dies</source>
        <translation>SoC-Chips</translation>
    </message>
    <message>
        <source>Processor</source>
        <translation>Prozessor</translation>
    </message>
    <message>
        <source>Battery rail</source>
        <translation>Akkuschiene</translation>
    </message>
    <message>
        <source>Battery</source>
        <translation>Akku</translation>
    </message>
</context>
<context>
    <name>PowerFlowBar</name>
    <message>
        <source>stored in cell</source>
        <translation>in der Zelle gespeichert</translation>
    </message>
    <message>
        <source>system load + losses</source>
        <translation>Systemlast + Verluste</translation>
    </message>
</context>
<context>
    <name>PowerRing</name>
    <message>
        <source>no reading</source>
        <translation>kein Messwert</translation>
    </message>
</context>
<context>
    <name>PowerSnapshot</name>
    <message>
        <source>No battery, on mains power</source>
        <translation>Kein Akku, am Stromnetz</translation>
    </message>
    <message>
        <source>No battery</source>
        <translation>Kein Akku</translation>
    </message>
    <message>
        <source>Charging on hold</source>
        <translation>Laden angehalten</translation>
    </message>
    <message>
        <source>Full</source>
        <translation>Voll</translation>
    </message>
    <message>
        <source>Finishing charge</source>
        <translation>Ladung wird abgeschlossen</translation>
    </message>
    <message>
        <source>Charging</source>
        <translation>Lädt</translation>
    </message>
    <message>
        <source>Plugged in, not charging</source>
        <translation>Angeschlossen, lädt nicht</translation>
    </message>
    <message>
        <source>On battery</source>
        <translation>Akkubetrieb</translation>
    </message>
</context>
<context>
    <name>PowerView</name>
    <message>
        <source>Corvane</source>
        <translation>Corvane</translation>
    </message>
    <message>
        <source>Thermal throttling active</source>
        <translation>Thermische Drosselung aktiv</translation>
    </message>
    <message>
        <source>Battery</source>
        <translation>Akku</translation>
    </message>
    <message>
        <source>Charge level</source>
        <translation>Ladestand</translation>
    </message>
    <message>
        <source>Cell voltage</source>
        <translation>Spannung</translation>
    </message>
    <message>
        <source>Cell current</source>
        <translation>Strom</translation>
    </message>
    <message>
        <source>Cell temp</source>
        <translation>Temp.</translation>
    </message>
    <message>
        <source>Power path</source>
        <translation>Leistungspfad</translation>
    </message>
    <message>
        <source>From charger</source>
        <translation>Vom Ladegerät</translation>
    </message>
    <message>
        <source>cell watts ÷ charger watts</source>
        <translation>Watt der Zelle ÷ Watt des Ladegeräts</translation>
    </message>
    <message>
        <source>Last 3 minutes</source>
        <translation>Letzte 3 Minuten</translation>
    </message>
    <message>
        <source>Into battery</source>
        <translation>In den Akku</translation>
    </message>
    <message>
        <source>This charge</source>
        <translation>Diese Ladung</translation>
    </message>
    <message>
        <source>Delivered</source>
        <translation>Geliefert</translation>
    </message>
    <message>
        <source>Stored</source>
        <translation>Gespeichert</translation>
    </message>
    <message>
        <source>Sensors</source>
        <translation>Sensoren</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>From battery</source>
        <translation>Aus dem Akku</translation>
    </message>
</context>
<context>
    <name>RootView</name>
    <message>
        <source>Power</source>
        <translation>Leistung</translation>
    </message>
    <message>
        <source>Thermal</source>
        <translation>Temperatur</translation>
    </message>
    <message>
        <source>Adapter</source>
        <translation>Netzteil</translation>
    </message>
    <message>
        <source>Devices</source>
        <translation>Geräte</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
</context>
<context>
    <name>ScreenInhibitor</name>
    <message>
        <source>Keeping the screen on while a charge is measured</source>
        <translation>Der Bildschirm bleibt an, während eine Ladung gemessen wird</translation>
    </message>
</context>
<context>
    <name>SessionClimateChart</name>
    <message>
        <source>No cell temperature was recorded for this session.</source>
        <translation>Für diese Sitzung wurde keine Zelltemperatur aufgezeichnet.</translation>
    </message>
</context>
<context>
    <name>SessionDetailView</name>
    <message>
        <source>Energy</source>
        <translation>Energie</translation>
    </message>
    <message>
        <source>Delivered</source>
        <translation>Geliefert</translation>
    </message>
    <message>
        <source>Stored</source>
        <translation>Gespeichert</translation>
    </message>
    <message>
        <source>Gained</source>
        <translation>Gewonnen</translation>
    </message>
    <message>
        <source>Charge curve</source>
        <translation>Ladekurve</translation>
    </message>
    <message>
        <source>From charger</source>
        <translation>Vom Ladegerät</translation>
    </message>
    <message>
        <source>Into battery</source>
        <translation>In den Akku</translation>
    </message>
    <message>
        <source>Throttled</source>
        <translation>Gedrosselt</translation>
    </message>
    <message>
        <source>This session ended before the first sample was written.</source>
        <translation>Diese Sitzung endete, bevor der erste Messpunkt geschrieben wurde.</translation>
    </message>
    <message>
        <source>Level and temperature</source>
        <translation>Ladestand und Temperatur</translation>
    </message>
    <message>
        <source>Charge %</source>
        <translation>Ladung %</translation>
    </message>
    <message>
        <source>Battery °C</source>
        <translation>Akku °C</translation>
    </message>
    <message>
        <source>No samples recorded.</source>
        <translation>Keine Messpunkte aufgezeichnet.</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>Export…</source>
        <translation>Exportieren …</translation>
    </message>
    <message>
        <source>Delete this session</source>
        <translation>Diese Sitzung löschen</translation>
    </message>
</context>
<context>
    <name>SessionsView</name>
    <message>
        <source>Charge limit</source>
        <translation>Ladegrenze</translation>
    </message>
    <message>
        <source>On battery</source>
        <translation>Im Akkubetrieb</translation>
    </message>
    <message>
        <source>Export stretches…</source>
        <translation>Akkuphasen exportieren…</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>Export…</source>
        <translation>Exportieren …</translation>
    </message>
    <message>
        <source>In progress</source>
        <translation>Läuft</translation>
    </message>
    <message>
        <source>Delivered</source>
        <translation>Geliefert</translation>
    </message>
    <message>
        <source>Stored</source>
        <translation>Gespeichert</translation>
    </message>
    <message>
        <source>Gained</source>
        <translation>Gewonnen</translation>
    </message>
    <message>
        <source>All sessions</source>
        <translation>Alle Sitzungen</translation>
    </message>
    <message>
        <source>No finished charges yet</source>
        <translation>Keine fertigen Ladungen</translation>
    </message>
    <message>
        <source>Reading the saved sessions…</source>
        <translation>Die gespeicherten Sitzungen werden gelesen …</translation>
    </message>
    <message>
        <source>Delete all saved sessions?</source>
        <translation>Alle gespeicherten Sitzungen löschen?</translation>
    </message>
    <message>
        <source>Delete all</source>
        <translation>Alle löschen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Started</source>
        <translation>Begonnen</translation>
    </message>
    <message>
        <source>Ended</source>
        <translation>Beendet</translation>
    </message>
    <message>
        <source>Adapter</source>
        <translation>Netzteil</translation>
    </message>
    <message>
        <source>Rated</source>
        <translation>Nennwert</translation>
    </message>
    <message>
        <source>Peak from charger</source>
        <translation>Spitze vom Ladegerät</translation>
    </message>
    <message>
        <source>Peak into cell</source>
        <translation>Spitze in die Zelle</translation>
    </message>
    <message>
        <source>Peak cell temp</source>
        <translation>Höchste Zelltemperatur</translation>
    </message>
    <message>
        <source>Average in</source>
        <translation>Mittel hinein</translation>
    </message>
    <message>
        <source>Throttled</source>
        <translation>Gedrosselt</translation>
    </message>
    <message>
        <source>Samples</source>
        <translation>Messpunkte</translation>
    </message>
    <message>
        <source>Transport</source>
        <translation>Übertragung</translation>
    </message>
    <message>
        <source>Delete all saved sessions</source>
        <translation>Alle gespeicherten Sitzungen löschen</translation>
    </message>
    <message>
        <source>Held at %1%</source>
        <translation>Angehalten bei %1 %</translation>
    </message>
    <message>
        <source>Wireless</source>
        <translation>Kabellos</translation>
    </message>
    <message>
        <source>%1 of what the charger gave was stored in the battery</source>
        <translation>%1 dessen, was das Netzteil lieferte, wurde im Akku gespeichert</translation>
    </message>
    <message>
        <source>%1 hot</source>
        <translation>%1 heiß</translation>
    </message>
    <message>
        <source>Slowed by heat for %1 of the charge</source>
        <translation>Durch Wärme gebremst während %1 der Ladung</translation>
    </message>
    <message>
        <source>The charge in progress is deleted too, with what it has recorded so far.</source>
        <translation>Die laufende Ladung wird ebenfalls gelöscht, mit allem, was sie bisher aufgezeichnet hat.</translation>
    </message>
    <message>
        <source>peak %1</source>
        <translation>Spitze %1</translation>
    </message>
    <message>
        <source>Only a file on this computer can be written.</source>
        <translation>Nur eine Datei auf diesem Computer kann geschrieben werden.</translation>
    </message>
    <message>
        <source>This session is no longer stored.</source>
        <translation>Diese Sitzung ist nicht mehr gespeichert.</translation>
    </message>
    <message>
        <source>Nothing was exported: %1.</source>
        <translation>Nichts wurde exportiert: %1.</translation>
    </message>
    <message>
        <source>Exported 1 session to %1.</source>
        <translation>1 Sitzung nach %1 exportiert.</translation>
    </message>
    <message>
        <source>Exported %1 sessions to %2.</source>
        <translation>%1 Sitzungen nach %2 exportiert.</translation>
    </message>
    <message>
        <source>Wireless charger</source>
        <translation>Kabelloses Ladegerät</translation>
    </message>
    <message>
        <source>Unknown adapter</source>
        <translation>Unbekanntes Netzteil</translation>
    </message>
</context>
<context>
    <name>SettingsView</name>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>Aufzeichnung</translation>
    </message>
    <message>
        <source>Keep the screen on while charging</source>
        <translation>Bildschirm beim Laden anlassen</translation>
    </message>
    <message>
        <source>Battery energy</source>
        <translation>Akkuenergie</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Gerät</translation>
    </message>
    <message>
        <source>Model identifier</source>
        <translation>Modellkennung</translation>
    </message>
    <message>
        <source>System</source>
        <translation>System</translation>
    </message>
    <message>
        <source>available</source>
        <translation>verfügbar</translation>
    </message>
    <message>
        <source>unavailable</source>
        <translation>nicht verfügbar</translation>
    </message>
    <message>
        <source>Cycle count</source>
        <translation>Ladezyklen</translation>
    </message>
    <message>
        <source>Battery health</source>
        <translation>Akkuzustand</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>%1 Wh</source>
        <translation>%1 Wh</translation>
    </message>
    <message>
        <source> mAh on this system, so that value is being used instead.</source>
        <translation> mAh auf diesem System, daher wird stattdessen dieser Wert verwendet.</translation>
    </message>
    <message>
        <source>Record charges in the background</source>
        <translation>Ladungen im Hintergrund aufzeichnen</translation>
    </message>
    <message>
        <source>This computer has no battery, so there is no charge to record.</source>
        <translation>Dieser Computer hat keinen Akku, daher gibt es keine Ladung aufzuzeichnen.</translation>
    </message>
    <message>
        <source>Design capacity</source>
        <translation>Nennkapazität</translation>
    </message>
    <message>
        <source>Full capacity</source>
        <translation>Volle Kapazität</translation>
    </message>
    <message>
        <source>The battery reported a design energy of %1 Wh on this system, so that value is being used instead.</source>
        <translation>Der Akku hat auf diesem System eine Nennenergie von %1 Wh gemeldet, daher wird dieser Wert verwendet.</translation>
    </message>
</context>
<context>
    <name>Stepper</name>
    <message>
        <source>less</source>
        <translation>weniger</translation>
    </message>
    <message>
        <source>more</source>
        <translation>mehr</translation>
    </message>
</context>
<context>
    <name>StretchRow</name>
    <message>
        <source>Delete this stretch on battery</source>
        <translation>Diese Akkuphase löschen</translation>
    </message>
    <message>
        <source>Drawn</source>
        <translation>Entnommen</translation>
    </message>
    <message>
        <source>Average</source>
        <translation>Mittel</translation>
    </message>
    <message>
        <source>Peak</source>
        <translation>Spitze</translation>
    </message>
    <message>
        <source>Full battery lasts</source>
        <translation>Voller Akku hält</translation>
    </message>
</context>
<context>
    <name>TemperatureMetric</name>
    <message>
        <source>°C</source>
        <translation>°C</translation>
    </message>
</context>
<context>
    <name>TemperatureScale</name>
    <message>
        <source>°C</source>
        <translation>°C</translation>
    </message>
</context>
<context>
    <name>Thermal</name>
    <message>
        <source>Nominal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Fair</source>
        <translation>Erhöht</translation>
    </message>
    <message>
        <source>Serious</source>
        <translation>Ernst</translation>
    </message>
    <message>
        <source>Critical</source>
        <translation>Kritisch</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
    <message>
        <source>No thermal limit on charge current.</source>
        <translation>Keine thermische Grenze für den Ladestrom.</translation>
    </message>
    <message>
        <source>Warming up. Charge current may be trimmed.</source>
        <translation>Erwärmt sich. Der Ladestrom kann gekürzt werden.</translation>
    </message>
    <message>
        <source>Throttling: iOS is limiting charge current and clocks.</source>
        <translation>Drosselung: iOS begrenzt Ladestrom und Taktraten.</translation>
    </message>
    <message>
        <source>Overheated: charging is suspended until the phone cools.</source>
        <translation>Überhitzt: Das Laden ruht, bis das Telefon abgekühlt ist.</translation>
    </message>
    <message>
        <source>Unrecognised thermal state.</source>
        <translation>Unbekannter thermischer Zustand.</translation>
    </message>
    <message>
        <source>No thermal limit is in force.</source>
        <translation>Keine thermische Begrenzung in Kraft.</translation>
    </message>
    <message>
        <source>Warming up. Clocks may be trimmed.</source>
        <translation>Erwärmt sich. Die Taktraten werden womöglich gesenkt.</translation>
    </message>
    <message>
        <source>Throttling: the system is limiting its clocks.</source>
        <translation>Drosselung: Das System begrenzt seine Taktraten.</translation>
    </message>
    <message>
        <source>Overheated: the system is holding its clocks down until it cools.</source>
        <translation>Überhitzt: Das System hält seine Taktraten niedrig, bis es abgekühlt ist.</translation>
    </message>
</context>
<context>
    <name>ThermalView</name>
    <message>
        <source>Thermal</source>
        <translation>Temperatur</translation>
    </message>
    <message>
        <source>System thermal state</source>
        <translation>Thermischer Zustand des Systems</translation>
    </message>
    <message>
        <source>Charge power below the adapter&apos;s rating right now is expected: the limit is the system&apos;s, not the charger&apos;s.</source>
        <translation>Eine Ladeleistung unter dem Nennwert des Netzteils ist gerade zu erwarten: Die Grenze setzt das System, nicht das Ladegerät.</translation>
    </message>
    <message>
        <source>Sensors</source>
        <translation>Sensoren</translation>
    </message>
    <message>
        <source>Heat map · schematic</source>
        <translation>Wärmekarte · schematisch</translation>
    </message>
    <message>
        <source>Hottest</source>
        <translation>Maximum</translation>
    </message>
    <message>
        <source>Battery</source>
        <translation>Akku</translation>
    </message>
    <message>
        <source>Hottest sensor, last 3 minutes</source>
        <translation>Heißester Sensor, letzte 3 Minuten</translation>
    </message>
    <message>
        <source>%1 sensors</source>
        <translation>%1 Sensoren</translation>
    </message>
</context>
<context>
    <name>ThermalZone</name>
    <message>
        <source>Battery</source>
        <translation>Akku</translation>
    </message>
    <message>
        <source>Charge IC</source>
        <translation>Lade-IC</translation>
    </message>
    <message>
        <source>Wireless coil</source>
        <translation>Ladespule</translation>
    </message>
    <message>
        <source>SoC dies</source>
        <translation>SoC-Chips</translation>
    </message>
    <message>
        <source>Storage</source>
        <translation>Speicher</translation>
    </message>
    <message>
        <source>Radios</source>
        <translation>Funkmodule</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>Bildschirm</translation>
    </message>
    <message>
        <source>Camera</source>
        <translation>Kamera</translation>
    </message>
    <message>
        <source>Chassis</source>
        <translation>Gehäuse</translation>
    </message>
    <message>
        <source>Other sensors</source>
        <translation>Andere Sensoren</translation>
    </message>
    <message>
        <source>USB-C input voltage</source>
        <translation>Spannung am USB-C-Eingang</translation>
    </message>
    <message>
        <source>USB-C input current</source>
        <translation>Strom am USB-C-Eingang</translation>
    </message>
    <message>
        <source>Wireless input voltage</source>
        <translation>Spannung am kabellosen Eingang</translation>
    </message>
    <message>
        <source>Wireless input current</source>
        <translation>Strom am kabellosen Eingang</translation>
    </message>
    <message>
        <source>Battery rail voltage</source>
        <translation>Spannung der Akkuschiene</translation>
    </message>
    <message>
        <source>Current into battery</source>
        <translation>Strom in den Akku</translation>
    </message>
    <message>
        <source>Battery pack voltage</source>
        <translation>Spannung des Akkupacks</translation>
    </message>
    <message>
        <source>Battery cell</source>
        <translation>Akkuzelle</translation>
    </message>
    <message>
        <source>Charge IC junction</source>
        <translation>Sperrschicht des Lade-IC</translation>
    </message>
    <message>
        <source>Charge IC die</source>
        <translation>Chip des Lade-IC</translation>
    </message>
</context>
<context>
    <name>UPowerObjectRuntime</name>
    <message>
        <source>UPower is not running on the system bus</source>
        <translation>UPower läuft nicht auf dem Systembus</translation>
    </message>
</context>
<context>
    <name>corvane</name>
    <message>
        <source>Demo</source>
        <translation>Demo</translation>
    </message>
    <message>
        <source>Replay of standard input</source>
        <translation>Wiedergabe der Standardeingabe</translation>
    </message>
    <message>
        <source>Replay of %1</source>
        <translation>Wiedergabe von %1</translation>
    </message>
    <message>
        <source>standard input</source>
        <translation>Standardeingabe</translation>
    </message>
    <message>
        <source>Recording: %1</source>
        <translation>Aufzeichnung: %1</translation>
    </message>
    <message>
        <source>sysfs tree: %1</source>
        <translation>sysfs-Baum: %1</translation>
    </message>
</context>
<context>
    <name>corvane::BatteryHealthPage</name>
    <message>
        <source>%1 of %2 Wh</source>
        <translation>%1 von %2 Wh</translation>
    </message>
    <message>
        <source>Inferred: %1 Wh on %2</source>
        <translation>Erschlossen: %1 Wh am %2</translation>
    </message>
    <message>
        <source> · inferred</source>
        <translation> · erschlossen</translation>
    </message>
    <message>
        <source>The log holds another battery too: each battery is a line of its own, the figures are this one&apos;s.</source>
        <translation>Das Protokoll enthält noch einen anderen Akku: Jeder Akku ist eine eigene Linie, die Werte sind die dieses Akkus.</translation>
    </message>
    <message>
        <source> (%1 or later)</source>
        <translation> (%1 oder später)</translation>
    </message>
    <message>
        <source>Trend after 30 days of records — 1 day so far.</source>
        <translation>Trend nach 30 Tagen Aufzeichnung – bisher 1 Tag.</translation>
    </message>
    <message>
        <source>Trend after 30 days of records — %1 days so far.</source>
        <translation>Trend nach 30 Tagen Aufzeichnung – bisher %1 Tage.</translation>
    </message>
    <message>
        <source>Trend after %1 records — %2 so far.</source>
        <translation>Trend nach %1 Einträgen – bisher %2.</translation>
    </message>
    <message>
        <source>The capacity is rising (a gauge recalibrating reads so): nothing is projected.</source>
        <translation>Die Kapazität steigt (so misst eine sich neu kalibrierende Anzeige): keine Prognose.</translation>
    </message>
    <message>
        <source>A projection from the trend of Corvane&apos;s own measurements (inferred); the battery reports no capacity.</source>
        <translation>Eine Prognose aus dem Trend von Corvanes eigenen Messungen (erschlossen); der Akku meldet keine Kapazität.</translation>
    </message>
    <message>
        <source>A projection from the trend of the battery&apos;s own figures.</source>
        <translation>Eine Prognose aus dem Trend der eigenen Werte des Akkus.</translation>
    </message>
    <message>
        <source>Projected 80%: %1%2</source>
        <translation>Prognose 80 %: %1%2</translation>
    </message>
    <message>
        <source>The capacity holds steady: no date for 80% is projected.</source>
        <translation>Die Kapazität bleibt gleich: kein Datum für 80 % prognostiziert.</translation>
    </message>
    <message>
        <source>The capacity is below 80% of design already.</source>
        <translation>Die Kapazität liegt schon unter 80 % der Nennkapazität.</translation>
    </message>
</context>
<context>
    <name>corvane::BatteryStretchesPage</name>
    <message>
        <source>Now, since %1</source>
        <translation>Jetzt, seit %1</translation>
    </message>
    <message>
        <source>Draw measured for %1 of %2 observed.</source>
        <translation>Verbrauch gemessen für %1 von %2 beobachteten.</translation>
    </message>
    <message>
        <source>On battery %1</source>
        <translation>Im Akkubetrieb %1</translation>
    </message>
    <message>
        <source>Exported %1 health entries to %2.</source>
        <translation>%1 Akkuzustands-Einträge nach %2 exportiert.</translation>
    </message>
    <message>
        <source>Exported %1 stretches on battery to %2.</source>
        <translation>%1 Akkuphasen nach %2 exportiert.</translation>
    </message>
</context>
<context>
    <name>corvane::ChargeLimitControl</name>
    <message>
        <source>UPower&apos;s %1%</source>
        <translation>UPower: %1 %</translation>
    </message>
</context>
<context>
    <name>corvane::HistoryViewer</name>
    <message>
        <source>no Corvane recorder answers for this history, so nothing can be deleted from this window</source>
        <translation>kein Corvane-Aufzeichner antwortet für diesen Verlauf, daher kann aus diesem Fenster nichts gelöscht werden</translation>
    </message>
</context>
<context>
    <name>corvane::RecorderClient</name>
    <message>
        <source>no Corvane recorder on the session bus writes this history</source>
        <translation>kein Corvane-Aufzeichner auf dem Sitzungsbus schreibt diesen Verlauf</translation>
    </message>
</context>
<context>
    <name>corvane::UPowerChargeLimit</name>
    <message>
        <source>UPower has no charge limit for this battery.</source>
        <translation>UPower hat für diesen Akku keine Ladegrenze.</translation>
    </message>
</context>
</TS>
