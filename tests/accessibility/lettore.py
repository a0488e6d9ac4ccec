#!/usr/bin/python3
"""A small screen reader drives the real program through the AT-SPI bridge.

Run inside a private D-Bus session (dbus-run-session). It starts, each by its
own PID, an X server (Xvfb), the accessibility bus (at-spi-bus-launcher) and
the program with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 in an empty folder; then,
as a screen-reader user would, it chooses an objective and a level, presses
"Avanti", finds the practice screen, reads the operation sentence, answers it
once with key presses and once with the accessible press actions of the
keypad, and must hear "Esatto" both times. Everything it started is stopped
by PID at the end, and whatever those processes started as well.

Usage: lettore.py PROGRAM
"""

import ctypes
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

PR_SET_CHILD_SUBREAPER = 36
ATTESA = 20.0  # seconds for anything the program has to do


class Fallito(Exception):
    pass


def figli_di(pid):
    """Direct children of pid, from /proc."""
    figli = []
    for voce in os.listdir("/proc"):
        if not voce.isdigit():
            continue
        try:
            with open(f"/proc/{voce}/stat") as f:
                campi = f.read().rsplit(")", 1)[1].split()
            if int(campi[1]) == pid:
                figli.append(int(voce))
        except (OSError, IndexError, ValueError):
            pass
    return figli


def discendenti(pid):
    tutti = []
    da_vedere = [pid]
    while da_vedere:
        for figlio in figli_di(da_vedere.pop()):
            tutti.append(figlio)
            da_vedere.append(figlio)
    return tutti


def ferma(pid):
    """SIGTERM, then SIGKILL after a grace period; reaps what is ours."""
    try:
        os.kill(pid, signal.SIGTERM)
    except ProcessLookupError:
        return
    fine = time.monotonic() + 3
    while time.monotonic() < fine:
        try:
            finito, _ = os.waitpid(pid, os.WNOHANG)
            if finito == pid:
                return
        except ChildProcessError:
            # Not our child: it is gone once /proc no longer lists it.
            if not os.path.exists(f"/proc/{pid}"):
                return
        time.sleep(0.05)
    try:
        os.kill(pid, signal.SIGKILL)
        os.waitpid(pid, 0)
    except (ProcessLookupError, ChildProcessError):
        pass


class Banco:
    """The processes of one run, stopped in reverse order."""

    def __init__(self):
        self.processi = []
        self.cartella = tempfile.mkdtemp(prefix="lettore-")

    def avvia(self, comando, **kwargs):
        processo = subprocess.Popen(comando, **kwargs)
        self.processi.append(processo)
        return processo

    def chiudi(self):
        miei = [p.pid for p in self.processi]
        for p in reversed(self.processi):
            # What a process started (the accessibility bus daemon, the registry) goes with it.
            for d in reversed(discendenti(p.pid)):
                ferma(d)
            ferma(p.pid)
        # Orphans handed to us as subreaper.
        for d in discendenti(os.getpid()):
            if d not in miei:
                ferma(d)
        while True:
            try:
                if os.waitpid(-1, os.WNOHANG)[0] == 0:
                    break
            except ChildProcessError:
                break
        shutil.rmtree(self.cartella, ignore_errors=True)


def avvia_x(banco):
    lettura, scrittura = os.pipe()
    # -noreset: the bus launcher connects and leaves first, and a server that
    # reset then would turn the program away while it starts.
    banco.avvia(["Xvfb", "-displayfd", str(scrittura), "-screen", "0", "1280x800x24", "-nolisten", "tcp",
                 "-noreset"],
                pass_fds=(scrittura,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(scrittura)
    numero = b""
    fine = time.monotonic() + ATTESA
    while not numero.endswith(b"\n") and time.monotonic() < fine:
        parte = os.read(lettura, 16)
        if not parte:
            break
        numero += parte
    os.close(lettura)
    if not numero.strip():
        raise Fallito("Xvfb did not start")
    return ":" + numero.decode().strip()


# ---------------------------------------------------------------- reading

def attendi(condizione, descrizione, secondi=ATTESA):
    from gi.repository import GLib
    contesto = GLib.MainContext.default()
    fine = time.monotonic() + secondi
    while time.monotonic() < fine:
        while contesto.pending():
            contesto.iteration(False)
        risultato = condizione()
        if risultato:
            return risultato
        time.sleep(0.05)
    raise Fallito("waited in vain for " + descrizione)


def nodi(radice):
    """Every object under radice that is showing, depth first."""
    import pyatspi
    visti = []
    da_vedere = [radice]
    while da_vedere:
        nodo = da_vedere.pop()
        try:
            if not nodo.getState().contains(pyatspi.STATE_SHOWING):
                continue
            visti.append(nodo)
            da_vedere.extend(reversed([nodo.getChildAtIndex(i) for i in range(nodo.childCount)]))
        except Exception:
            continue
    return visti


def trova(radice, ruolo, nome):
    for nodo in nodi(radice):
        try:
            if nodo.getRoleName() == ruolo and nodo.name == nome:
                return nodo
        except Exception:
            pass
    return None


def premi(nodo):
    """The accessible press action, as a switch device or a screen reader uses it."""
    azioni = nodo.queryAction()
    for i in range(azioni.nActions):
        if azioni.getName(i) == "Press":
            azioni.doAction(i)
            return
    raise Fallito(f"'{nodo.name}' offers no press action")


def risolvi(frase):
    """The number that stands for "quanto?" in a sentence such as
    "6 per 3 uguale quanto?" or "quanto?, meno 7 uguale 8"."""
    parole = frase.replace(",", " ").split()
    if parole.count("uguale") != 1 or parole.count("quanto?") != 1:
        raise Fallito(f"not a number question: {frase!r}")
    u = parole.index("uguale")
    lati = [parole[:u], parole[u + 1:]]
    conto = next((lato for lato in lati if len(lato) == 3), None)
    solo = next((lato[0] for lato in lati if len(lato) == 1), None)
    if conto is None or solo is None:
        raise Fallito(f"not a row of three numbers: {frase!r}")
    x, op, y = conto
    if solo == "quanto?":
        x, y = int(x), int(y)
        return {"più": x + y, "meno": x - y, "per": x * y, "diviso": x // y}[op]
    z = int(solo)
    if x == "quanto?":
        y = int(y)
        return {"più": z - y, "meno": z + y, "per": z // y, "diviso": z * y}[op]
    x = int(x)
    return {"più": z - x, "meno": x - z, "per": z // x, "diviso": x // z}[op]


class Lettore:
    def __init__(self):
        import pyatspi
        self.pyatspi = pyatspi
        self.annunci = []
        pyatspi.Registry.registerEventListener(self.evento, "object:state-changed:showing")

    def evento(self, e):
        try:
            if e.detail1 and e.source.getRoleName() == "notification":
                self.annunci.append(e.source.name)
        except Exception:
            pass

    def applicazione(self, nome):
        def cerca():
            desktop = self.pyatspi.Registry.getDesktop(0)
            for i in range(desktop.childCount):
                app = desktop.getChildAtIndex(i)
                if app is not None and app.name == nome:
                    return app
            return None
        return attendi(cerca, f"the application {nome}")

    def sente(self, parola, dopo, secondi=ATTESA):
        """An announcement containing parola, among those after index dopo."""
        try:
            return attendi(lambda: any(parola in a for a in self.annunci[dopo:]), "", secondi)
        except Fallito:
            # What was heard by the end of the wait, not at its start.
            raise Fallito(f"waited in vain for an announcement with {parola!r} (heard: {self.annunci[dopo:]})")

    def tasto(self, simbolo):
        import pyatspi
        pyatspi.Registry.generateKeyboardEvent(simbolo, None, pyatspi.KEY_SYM)


INVIO = 0xFF0D  # the X keysym of Return; a digit's keysym is its character code


def keysym(carattere):
    return INVIO if carattere == "Return" else ord(carattere)


def frase_della_riga(schermo):
    """The operation row: the one label that reads the row as a sentence."""
    for nodo in nodi(schermo):
        try:
            if nodo.getRoleName() == "label" and ("quanto?" in nodo.name or "quale segno?" in nodo.name):
                return nodo.name
        except Exception:
            pass
    return None


def bus_accessibile_pronto():
    from gi.repository import Gio, GLib
    sessione = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    risposta = sessione.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                  "NameHasOwner", GLib.Variant("(s)", ("org.a11y.Bus",)),
                                  GLib.VariantType("(b)"), Gio.DBusCallFlags.NONE, -1, None)
    return risposta.unpack()[0]


def casa_propria(cartella):
    """A home and XDG folders inside cartella, so the user's register and settings are never touched."""
    return dict(HOME=cartella,
                XDG_CONFIG_HOME=os.path.join(cartella, "config"),
                XDG_DATA_HOME=os.path.join(cartella, "data"),
                XDG_CACHE_HOME=os.path.join(cartella, "cache"))


def schermo_con_frase(app):
    """The window that shows an operation sentence."""
    for i in range(app.childCount):
        finestra = app.getChildAtIndex(i)
        if finestra is not None and frase_della_riga(finestra):
            return finestra
    return None


def leggi(programma):
    banco = Banco()
    try:
        display = avvia_x(banco)
        ambiente = dict(os.environ, DISPLAY=display)
        ambiente.pop("WAYLAND_DISPLAY", None)
        banco.avvia(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], env=ambiente,
                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.environ["DISPLAY"] = display
        # The program looks for the accessibility bus as it starts: it must be there by then.
        attendi(bus_accessibile_pronto, "the accessibility bus")
        ambiente_programma = dict(ambiente, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
                                  QT_ACCESSIBILITY="1", XDG_RUNTIME_DIR=banco.cartella,
                                  **casa_propria(banco.cartella))
        ambiente_programma.pop("QT_LOGGING_RULES", None)
        nome = os.path.basename(programma)
        uscita = open(os.path.join(banco.cartella, "programma.log"), "w")
        programma_avviato = banco.avvia([programma], cwd=banco.cartella, env=ambiente_programma,
                                        stdout=uscita, stderr=subprocess.STDOUT)
        banco.programma = programma_avviato

        lettore = Lettore()
        app = lettore.applicazione(nome)
        print("found the application", nome)

        # The main screen, as a screen-reader user goes through it.
        obiettivo = attendi(lambda: trova(app, "radio button", "1. Calcolo del risultato"), "objective 1")
        premi(obiettivo)
        attendi(lambda: obiettivo.getState().contains(lettore.pyatspi.STATE_CHECKED), "objective 1 checked")
        livello = attendi(lambda: trova(app, "radio button", "1. Numeri da  1   a 30"), "level 1")
        attendi(lambda: livello.getState().contains(lettore.pyatspi.STATE_SENSITIVE), "level 1 enabled")
        premi(livello)
        avanti = attendi(lambda: trova(app, "push button", "Avanti"), "Avanti")
        attendi(lambda: avanti.getState().contains(lettore.pyatspi.STATE_SENSITIVE), "Avanti enabled")
        prima = len(lettore.annunci)
        premi(avanti)

        # The practice screen reads its operation as one sentence, and announces it.
        schermo = attendi(lambda: schermo_con_frase(app), "the practice screen")
        frase = frase_della_riga(schermo)
        print("sentence:", frase)
        lettore.sente(frase, prima)
        risposta = risolvi(frase)

        # First answer: the keyboard, once the practice screen has it.
        attendi(lambda: schermo.getState().contains(lettore.pyatspi.STATE_ACTIVE), "the practice screen active")
        prima = len(lettore.annunci)
        for tentativo in range(3):
            for cifra in str(risposta):
                lettore.tasto(keysym(cifra))
            lettore.tasto(keysym("Return"))
            try:
                lettore.sente("Esatto", prima, 7)
                break
            except Fallito:
                # Heard something, but not the verdict: the program's fault.
                # Heard nothing at all: on a busy machine the synthesized keys
                # can be lost before they reach the window; type them again.
                if lettore.annunci[prima:] or tentativo == 2:
                    raise
                print("nothing heard after the keys: typing them again")
        print("keys:", risposta, "-> Esatto")

        # Next operation with "Avanti", then the second answer with the keypad's press actions.
        prima = len(lettore.annunci)
        premi(attendi(lambda: trova(schermo, "push button", "Avanti"), "Avanti on the keypad"))
        frase = attendi(lambda: frase_della_riga(schermo), "the next operation sentence")
        lettore.sente(frase, prima)
        print("sentence:", frase)
        risposta = risolvi(frase)
        prima = len(lettore.annunci)
        for cifra in str(risposta):
            premi(attendi(lambda: trova(schermo, "push button", cifra), f"key {cifra}"))
        premi(attendi(lambda: trova(schermo, "push button", "Verifica"), "Verifica"))
        lettore.sente("Esatto", prima)
        print("press actions:", risposta, "-> Esatto")
        return 0
    except Fallito as errore:
        print("FAIL:", errore)
        registro = os.path.join(banco.cartella, "programma.log")
        if os.path.exists(registro):
            with open(registro) as f:
                print("The program said:\n" + f.read())
        programma = getattr(banco, "programma", None)
        if programma is not None and programma.poll() is not None:
            print("The program had ended with", programma.returncode)
        return 1
    finally:
        banco.chiudi()


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    libc = ctypes.CDLL(None, use_errno=True)
    libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)
    return leggi(os.path.abspath(sys.argv[1]))


if __name__ == "__main__":
    sys.exit(main())
