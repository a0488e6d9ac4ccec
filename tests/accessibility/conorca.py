#!/usr/bin/python3
"""A blind pupil's practice with the real Orca, keys only.

Run inside a private D-Bus session (dbus-run-session). It starts, each by its
own PID, an X server with a window manager, the accessibility bus, a speech
server whose output module needs no sound card, Orca with its own settings
folder and a debug log, and the program; then it plays a whole practice to the
certificate with key presses sent through the X server, as a pupil would, and
reads in Orca's debug log what Orca spoke. It fails when an operation, a
verdict, the end notice, a focused control on the report or the grade is not
spoken. The accessible tree is only read: to know the answer to type, and
where the focus is.

Orca is never started with --replace, which ends every Orca of the user; with
another Orca of this user running the test cannot start its own and says so.

Usage: conorca.py PROGRAM
"""

import ctypes
import os
import re
import subprocess
import sys

# The source tree gets no compiled copy of the reader imported below.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lettore  # noqa: E402  (the small screen reader's processes and reading)
from lettore import Fallito, attendi  # noqa: E402

ATTESA = 30.0  # seconds for anything Orca has to say
LOCALE = "it_IT.UTF-8"


class Saltato(Exception):
    pass


def locale_italiano(cartella):
    """LANG and LOCPATH for Italian; built in a private folder if the machine has none."""
    presenti = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.split()
    if "it_IT.utf8" in presenti or "it_IT.UTF-8" in presenti:
        return {"LANG": LOCALE}
    percorso = os.path.join(cartella, "locale")
    os.makedirs(percorso, exist_ok=True)
    fatto = subprocess.run(["localedef", "-i", "it_IT", "-c", "-f", "UTF-8", os.path.join(percorso, LOCALE)],
                           capture_output=True, text=True)
    if not os.path.isdir(os.path.join(percorso, LOCALE)):
        raise Saltato("no Italian locale, and localedef could not build one: " + fatto.stderr.strip())
    return {"LANG": LOCALE, "LOCPATH": percorso}


def window_manager_pronto():
    uscita = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], capture_output=True, text=True)
    return "window id" in uscita.stdout


class Voce:
    """What Orca spoke, from its debug log."""

    # Orca's key echo adds its voice after the text; the rest is the text alone.
    RIGA = re.compile(r"^SPEECH OUTPUT: '(.*)'(?: voice=\w+)?$")

    def __init__(self, registro):
        self.registro = registro
        self.detto = []
        self.letti = 0

    def aggiorna(self):
        try:
            with open(self.registro, encoding="utf-8", errors="replace") as f:
                f.seek(self.letti)
                nuovo = f.read()
        except FileNotFoundError:
            return
        # Only whole lines: the last may still be being written.
        fine = nuovo.rfind("\n") + 1
        self.letti += len(nuovo[:fine].encode("utf-8", errors="replace"))
        for riga in nuovo[:fine].splitlines():
            trovata = self.RIGA.search(riga)
            if trovata and trovata.group(1).strip():
                self.detto.append(trovata.group(1).strip())

    def segno(self):
        self.aggiorna()
        return len(self.detto)

    def sente(self, parola, dopo, cosa):
        """Waits until Orca has spoken parola since segno dopo."""
        cercata = " ".join(parola.lower().split())

        def trovata():
            self.aggiorna()
            return any(cercata in " ".join(d.lower().split()) for d in self.detto[dopo:])
        try:
            attendi(trovata, cosa, ATTESA)
        except Fallito:
            raise Fallito(f"Orca never spoke {cosa} ({parola!r}); it said: {self.detto[dopo:]}")


def tasti(*nomi):
    """Keys through the X server, to the focused window, as a keyboard sends them."""
    subprocess.run(["xdotool", "key", "--delay", "80"] + list(nomi), check=True)


def focalizzato(app):
    import pyatspi
    for nodo in lettore.nodi(app):
        try:
            if nodo.getState().contains(pyatspi.STATE_FOCUSED):
                return nodo
        except Exception:
            pass
    return None


def nome_focalizzato(app):
    nodo = focalizzato(app)
    return nodo.name if nodo is not None else None


def tab_fino_a(app, nome, passi=40):
    for _ in range(passi):
        prima = nome_focalizzato(app)
        if prima == nome:
            return
        tasti("Tab")
        # One Tab at a time: the next only once the focus has moved.
        attendi(lambda: nome_focalizzato(app) != prima, f"the focus to leave {prima!r}")
    if nome_focalizzato(app) != nome:
        raise Fallito(f"Tab never reached {nome!r}")


def attendi_focus(app, nome):
    attendi(lambda: nome_focalizzato(app) == nome, f"the focus on {nome!r} (it is on {nome_focalizzato(app)!r})")


def suona(banco, programma):
    cartella = banco.cartella
    display = lettore.avvia_x(banco)
    ambiente = dict(os.environ, DISPLAY=display, XDG_RUNTIME_DIR=cartella, GSETTINGS_BACKEND="memory",
                    **lettore.casa_propria(cartella))
    ambiente.pop("WAYLAND_DISPLAY", None)
    ambiente.pop("QT_LOGGING_RULES", None)
    ambiente.update(locale_italiano(cartella))
    os.environ.update({k: ambiente[k] for k in ("DISPLAY", "HOME", "XDG_RUNTIME_DIR")})
    silenzio = dict(stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    banco.avvia(["openbox", "--config-file", "/dev/null"], env=ambiente, **silenzio)
    attendi(window_manager_pronto, "the window manager")
    banco.avvia(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], env=ambiente, **silenzio)
    attendi(lettore.bus_accessibile_pronto, "the accessibility bus")

    # The speech server: the dummy module speaks nowhere; what Orca sends it
    # is in Orca's log. Its socket is in the private runtime folder.
    configurazione = os.path.join(cartella, "speechd")
    os.makedirs(os.path.join(configurazione, "modules"), exist_ok=True)
    with open(os.path.join(configurazione, "speechd.conf"), "w") as f:
        f.write('AddModule "dummy" "sd_dummy" ""\nDefaultModule dummy\nDefaultLanguage "it"\n'
                'AudioOutputMethod "libao"\n')
    # libao's null driver: no sound card, and nothing played.
    with open(os.path.join(cartella, ".libao"), "w") as f:
        f.write("default_driver=null\n")
    presa = os.path.join(cartella, "speechd.sock")
    banco.avvia(["speech-dispatcher", "--run-single", "--timeout", "0", "--communication-method", "unix_socket",
                 "--socket-path", presa, "--config-dir", configurazione, "--log-dir", cartella,
                 "--pid-file", os.path.join(cartella, "speechd.pid")], env=ambiente, **silenzio)
    attendi(lambda: os.path.exists(presa), "the speech server's socket")

    parlato = os.path.join(cartella, "orca-voce.log")
    ambiente_orca = dict(ambiente, SPEECHD_ADDRESS="unix_socket:" + presa)
    preferenze = os.path.join(cartella, "orca")
    os.makedirs(preferenze, exist_ok=True)
    orca = banco.avvia(["/usr/bin/python3", os.path.join(os.path.dirname(os.path.abspath(__file__)), "orca-voce.py"),
                        parlato, "--user-prefs", preferenze, "--debug-file", os.path.join(cartella, "orca.log")],
                       env=ambiente_orca, stdout=open(os.path.join(cartella, "orca.out"), "w"),
                       stderr=subprocess.STDOUT)
    voce = Voce(parlato)
    try:
        attendi(lambda: voce.segno() > 0 or orca.poll() is not None, "Orca to start speaking")
    except Fallito:
        raise Fallito("Orca said nothing as it started")
    if orca.poll() is not None:
        with open(os.path.join(cartella, "orca.out")) as f:
            raise Fallito("Orca ended as it started: " + f.read()[-2000:])

    ambiente_programma = dict(ambiente, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
                              QT_ACCESSIBILITY="1")
    uscita = open(os.path.join(cartella, "programma.log"), "w")
    banco.programma = banco.avvia([programma], cwd=cartella, env=ambiente_programma, stdout=uscita,
                                  stderr=subprocess.STDOUT)
    lettore_ = lettore.Lettore()
    app = lettore_.applicazione(os.path.basename(programma))

    # The main screen: the first objective has the focus once the curtains open.
    attendi_focus(app, "1. Calcolo del risultato")
    # As a pupil would: listen to where the focus is before pressing.
    voce.sente("1. Calcolo del risultato", 0, "the first objective, focused as the program starts")
    tasti("space")
    attendi(lambda: lettore.trova(app, "radio button", "1. Numeri da  1   a 30") is not None
            and lettore.trova(app, "radio button", "1. Numeri da  1   a 30").getState().contains(
                lettore_.pyatspi.STATE_SENSITIVE), "the levels")
    tab_fino_a(app, "1. Numeri da  1   a 30")
    tasti("space")
    tab_fino_a(app, "Avanti")
    # Each group is said once, as the focus enters it, not before every choice.
    voce.sente("Avanti", 0, "the focused 'Avanti' of the main screen")
    for gruppo in ("OBIETTIVI 1", "LIVELLI"):
        volte = sum(gruppo in d for d in voce.detto)
        if volte != 1:
            raise Fallito(f"Orca said the group {gruppo!r} {volte} times: {voce.detto}")
    segno = voce.segno()
    inizio_pratica = segno
    tasti("Return")

    schermo = attendi(lambda: lettore.schermo_con_frase(app), "the practice screen")
    for n in range(1, 21):
        frase = attendi(lambda: lettore.frase_della_riga(schermo), "the operation sentence")
        voce.sente(frase, segno, f"operation {n}")
        risposta = lettore.risolvi(frase)
        if n == 3:
            # A wrong answer: the verdict and the question before the choice.
            segno = voce.segno()
            tasti(*str(risposta + 1), "Return")
            voce.sente("Errato", segno, "the wrong answer's verdict")
            voce.sente("Ti aiuto", segno, "the offer of help")
            tasti("Tab", "space")  # "Sì"
            voce.sente(f"uguale {risposta}", segno, "the solution")
            voce.sente("Premi Avanti", segno, "what to press after the solution")
        else:
            segno = voce.segno()
            tasti(*str(risposta), "Return")
            voce.sente("Esatto", segno, f"the verdict of operation {n}")
        if n == 20:
            voce.sente("Esercitazione terminata", segno, "the end notice")
        segno = voce.segno()
        if n < 20:
            tasti("Return")  # "Avanti"

    # The focus never rests on a key switched off under it.
    spenti = [d for d in voce.detto[inizio_pratica:] if "non disponibile" in d]
    if spenti:
        raise Fallito(f"Orca read switched-off keys during the practice: {spenti}")

    # The report: each focused control is spoken.
    tasti("Tab")
    voce.sente("VISUALIZZA", segno, "the end notice's first choice")
    segno = voce.segno()
    tasti("space")
    voce.sente("Esci", segno, "the report's focused 'Esci'")
    segno = voce.segno()
    tasti("Tab")
    voce.sente("SCRIVI IL NOME", segno, "'SCRIVI IL NOME'")
    segno = voce.segno()
    tasti("Return")
    voce.sente("IMMETTI", segno, "the name box")
    segno = voce.segno()
    tasti("a", "n", "n", "a", "Return")
    voce.sente("STAMPA", segno, "'STAMPA' after the name")
    segno = voce.segno()
    tasti("Tab")
    voce.sente("ATTESTATO", segno, "'ATTESTATO'")

    # The certificate: its words, grade included, are spoken as it opens.
    segno = voce.segno()
    tasti("space")
    figura = attendi(lambda: lettore.trova(app, "image", "ATTESTATO DI MERITO"), "the certificate")
    righe = [r for r in figura.description.split("\n") if r.strip()]
    voce.sente("Anna", segno, "the pupil's name on the certificate")
    for riga in righe:
        voce.sente(riga, segno, f"the certificate's line {riga!r}")
    print("Orca spoke the whole practice, the report and the certificate")


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    libc = ctypes.CDLL(None, use_errno=True)
    libc.prctl(lettore.PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)
    altri = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"], capture_output=True, text=True)
    if altri.stdout.strip():
        print("SKIP: another Orca of this user is running; a second one will not start beside it, "
              "and only --replace, which would end it, could")
        return 1 if os.environ.get("CI") == "true" else 77
    banco = lettore.Banco()
    try:
        suona(banco, os.path.abspath(sys.argv[1]))
        return 0
    except Saltato as motivo:
        print(("FAIL: " if os.environ.get("CI") == "true" else "SKIP: ") + str(motivo))
        return 1 if os.environ.get("CI") == "true" else 77
    except Exception as errore:
        if not isinstance(errore, Fallito):
            import traceback
            traceback.print_exc()
        print("FAIL:", errore)
        for nome in ("programma.log", "orca.out"):
            percorso = os.path.join(banco.cartella, nome)
            if os.path.exists(percorso):
                with open(percorso, errors="replace") as f:
                    print(f"--- {nome}:\n" + f.read()[-3000:])
        return 1
    finally:
        # ORCA_TENERE: a folder to keep Orca's logs in, to read them after a run.
        if os.environ.get("ORCA_TENERE"):
            import shutil
            for nome in ("orca.log", "orca-voce.log", "programma.log"):
                if os.path.exists(os.path.join(banco.cartella, nome)):
                    shutil.copy(os.path.join(banco.cartella, nome), os.environ["ORCA_TENERE"])
        banco.chiudi()


if __name__ == "__main__":
    sys.exit(main())
