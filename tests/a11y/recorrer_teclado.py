#!/usr/bin/python3
"""Walks moxel_app's accessibility tree, as a screen reader reads it, section by section.

Run under Xvfb and a private session bus that offers only the accessibility bus (see
teclado.sh). For each case of the table it starts the real app against the demo service,
lists the showing interactive elements, checks that each has a name, presses Tab until
focus comes back to where it started (XTest through xdotool) and, where the case names an
opener, opens its sheet with Enter, closes it with Escape and checks that focus returns.

Prints one line of figures per case; fails for the cases marked as complete when one of
their elements is unnamed or out of Tab's reach.
"""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.request

import pyatspi
from gi.repository import GLib

APP, SERVICIO = sys.argv[1], sys.argv[2]
SALIDA = sys.argv[3] if len(sys.argv) > 3 else ""

# Roles a user acts on. Everything else (labels, panels, pictures) is read, not used.
INTERACTIVOS = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX,
    pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_ENTRY,
    pyatspi.ROLE_PASSWORD_TEXT, pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_SLIDER,
    pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_CHECK_MENU_ITEM,
    pyatspi.ROLE_RADIO_MENU_ITEM, pyatspi.ROLE_LINK, pyatspi.ROLE_LIST_ITEM,
    pyatspi.ROLE_TABLE_CELL, pyatspi.ROLE_PUSH_BUTTON_MENU, pyatspi.ROLE_TOGGLE_BUTTON,
}
# Editable text shows up as ROLE_TEXT with the editable state.
EDITABLES = {pyatspi.ROLE_TEXT}

# name, MOXEL_ABRIR, MOXEL_ABRIR_ARGS, preferences kind, a command for the robot to send
# once the app runs (the panel window), opener (Enter opens a sheet, Escape closes it),
# complete (asserted at 100 %).
CASOS = [
    ("Vínculo (entrar)", "", "", "entrar", None, None, True),
    ("Vínculo (crear)", "", "", "crear", None, None, True),
    ("Resumen", "Resumen", "", "vinculada", None, None, True),
    ("Archivos", "Archivos", "", "vinculada", None, None, True),
    ("Planner", "Planner", "", "vinculada", None, "Crear", True),
    ("Finanzas", "Finanzas", "", "vinculada", None, None, True),
    ("Correo", "Correo", "", "vinculada", None, None, True),
    ("Ideas", "Ideas", "", "vinculada", None, None, True),
    ("Multimedia", "Multimedia", "", "vinculada", None, None, True),
    ("Moxel Store", "Moxel Store", "", "vinculada", None, None, True),
    ("Ajustes", "Ajustes", "", "vinculada", None, None, True),
    ("Ventana del panel", "", "", "vinculada", ("buscar_archivo", '{"q":"informe"}'), None, True),
]

# Captures of the focus ring (MOXEL_TECLADO_FOTOS=DIR): name, section, args, the focused
# element's name (a regular expression) when the window is written.
FOTOS = [
    ("foco-boton", "Planner", "", r"^Crear$"),
    ("foco-chip", "Planner", "", r"^Semana$"),
    ("foco-dia", "Planner", json.dumps({"fecha": time.strftime("%Y-%m-%d"), "vista": "mes"}), r"^\w+ 1[0-9] de \w+$"),
]

ESPERA = 20.0  # the most any one condition is waited for, in seconds


def esperar(condicion, limite=ESPERA, paso=0.05):
    """Polls `condicion` until it returns something true or `limite` seconds pass."""
    fin = time.monotonic() + limite
    while True:
        r = condicion()
        if r or time.monotonic() > fin:
            return r
        bombear(paso)


def bombear(segundos):
    """Lets AT-SPI events arrive for `segundos`."""
    ctx = GLib.MainContext.default()
    fin = time.monotonic() + segundos
    while time.monotonic() < fin:
        while ctx.pending():
            ctx.iteration(False)
        time.sleep(0.01)


def estados(acc):
    try:
        return acc.getState()
    except Exception:
        return None


def interactivo(acc):
    try:
        rol = acc.getRole()
    except Exception:
        return False
    if rol in INTERACTIVOS:
        return True
    if rol in EDITABLES:
        s = estados(acc)
        return s is not None and s.contains(pyatspi.STATE_EDITABLE)
    return False


def recorrer(acc, fuera):
    """Showing interactive elements under `acc`, in tree order."""
    try:
        n = acc.childCount
    except Exception:
        return
    for i in range(n):
        try:
            h = acc.getChildAtIndex(i)
        except Exception:
            continue
        if h is None:
            continue
        s = estados(h)
        if s is None or not s.contains(pyatspi.STATE_SHOWING) or not s.contains(pyatspi.STATE_VISIBLE):
            continue
        # A disabled control is shown but cannot be used, so Tab passes it by.
        if interactivo(h) and s.contains(pyatspi.STATE_ENABLED):
            fuera.append(h)
        recorrer(h, fuera)


def clave(acc):
    try:
        return acc.path
    except Exception:
        return id(acc)


def descripcion(acc):
    try:
        return "%s %r" % (acc.getRoleName(), acc.name)
    except Exception:
        return "?"


def app_de(pid):
    escritorio = pyatspi.Registry.getDesktop(0)
    for i in range(escritorio.childCount):
        a = escritorio.getChildAtIndex(i)
        try:
            if a is not None and a.get_process_id() == pid:
                return a
        except Exception:
            pass
    return None


TITULO = "Moxel Workspace"


def ventanas(app):
    """The main window (the mail pop-up, a window of its own, is measured apart)."""
    fuera = []
    for i in range(app.childCount):
        v = app.getChildAtIndex(i)
        s = estados(v)
        if v is not None and s is not None and s.contains(pyatspi.STATE_SHOWING) and v.name == TITULO:
            fuera.append(v)
    return fuera


def interactivos_estables(app):
    """The list once it has stopped changing (the section has loaded its data)."""
    anterior, iguales = None, 0
    fin = time.monotonic() + ESPERA
    while time.monotonic() < fin:
        lista = []
        for v in ventanas(app):
            recorrer(v, lista)
        firma = [descripcion(a) for a in lista]
        if lista and firma == anterior:
            iguales += 1
            if iguales >= 3:
                return lista
        else:
            iguales = 0
        anterior = firma
        bombear(0.3)
    return lista


class Foco:
    """Follows the focused element through focus events."""

    def __init__(self):
        self.actual = None
        self.cambios = 0
        pyatspi.Registry.registerEventListener(self._evento, "object:state-changed:focused")

    def _evento(self, ev):
        if ev.detail1:
            self.actual = ev.source
            self.cambios += 1

    def cerrar(self):
        pyatspi.Registry.deregisterEventListener(self._evento, "object:state-changed:focused")


def tecla(ventana_x, nombre):
    subprocess.run(["xdotool", "key", "--clearmodifiers", nombre], check=False)


def tabular(foco, ventana_x, tecla_nombre="Tab"):
    """Presses a key; returns the newly focused element or None when focus did not move."""
    antes = foco.cambios
    tecla(ventana_x, tecla_nombre)
    if esperar(lambda: foco.cambios > antes, limite=1.5):
        # A second event may follow at once (a scope handing focus to its child).
        bombear(0.05)
        return foco.actual
    return None


def ventana_x_de(pid):
    r = esperar(lambda: subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                                       capture_output=True, text=True).stdout.split())
    return r[-1] if r else None


def enfocar_principal(pid):
    """Gives the keyboard to the main window: the mail pop-up may have taken it."""
    ids = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid), "--name", "^" + TITULO + "$"],
                         capture_output=True, text=True).stdout.split()
    if ids:
        subprocess.run(["xdotool", "windowfocus", "--sync", ids[0]], check=False)


def preparar_casa(base, tipo, token):
    casa = tempfile.mkdtemp(prefix="moxel-teclado-")
    os.makedirs(os.path.join(casa, ".config", "Moxel"))
    os.makedirs(os.path.join(casa, "run"), mode=0o700)
    if tipo == "entrar":
        prefs = "robotDeviceId=moxel-00c0de"
    elif tipo == "crear":
        prefs = "robotDeviceId=moxel-00d9b4"
    else:
        prefs = 'robotDeviceId=moxel-00c0de\nvinculo_tokens="{\\"moxel-00c0de\\":\\"%s\\"}"' % token
    with open(os.path.join(casa, ".config", "Moxel", "preferencias.ini"), "w") as f:
        f.write("[General]\n%s\n" % prefs)
    for carpeta in ("Moxel/Documentos", "Downloads"):
        os.makedirs(os.path.join(casa, carpeta), exist_ok=True)
    for archivo in ("Moxel/Documentos/informe anual.txt", "Downloads/informe.txt"):
        with open(os.path.join(casa, archivo), "w") as f:
            f.write("x\n")
    return casa


def medir(caso, base, puerto, datos, token):
    nombre, abrir, args, tipo, orden, abridor, completo = caso
    casa = preparar_casa(base, tipo, token)
    env = dict(os.environ, HOME=casa, XDG_CONFIG_HOME=os.path.join(casa, ".config"),
               XDG_RUNTIME_DIR=os.path.join(casa, "run"), QT_QPA_PLATFORM="xcb",
               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", MOXEL_SERVICIO_BASE=base,
               MOXEL_ABRIR=abrir, MOXEL_ABRIR_ARGS=args)
    app = subprocess.Popen([APP], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    resultado = {"caso": nombre, "completo": completo, "fallos": []}
    foco = Foco()
    try:
        acc = esperar(lambda: app_de(app.pid))
        if acc is None:
            resultado["fallos"].append("la app no apareció en el árbol de accesibilidad")
            return resultado
        if orden:
            # The panel takes the window's place when the robot asks for it; the app must
            # be linked (the shell showing) first.
            interactivos_estables(acc)

            def con_cerrar():
                lista = []
                for v in ventanas(acc):
                    recorrer(v, lista)
                return any((a.name or "") == "Cerrar" for a in lista)

            subprocess.run([SERVICIO, "orden", "--puerto", str(puerto), "--datos", datos, orden[0], orden[1]],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=20)
            if not esperar(con_cerrar):
                resultado["fallos"].append("el panel no apareció")
        lista = interactivos_estables(acc)
        claves = {clave(a): a for a in lista}
        sin_nombre = [descripcion(a) for a in lista if not (a.name or "").strip()]
        # Focus the window the keys go to: the newest one (a panel opens over the main window).
        enfocar_principal(app.pid)
        bombear(0.3)
        visitados, orden_visita, repetido = set(), [], False
        inicio = None
        for _ in range(2 * len(lista) + 6):
            f = tabular(foco, None)
            if f is None:
                continue
            k = clave(f)
            if inicio is None:
                inicio = k
            elif k == inicio:
                break
            if k in visitados:
                repetido = True
            visitados.add(k)
            orden_visita.append(descripcion(f))
        alcanzados = [k for k in claves if k in visitados]
        resultado.update(interactivos=len(lista), nombrados=len(lista) - len(sin_nombre),
                         alcanzables=len(alcanzados), sin_nombre=sin_nombre,
                         no_alcanzados=[descripcion(a) for k, a in claves.items() if k not in visitados],
                         orden=orden_visita)
        if repetido:
            resultado["fallos"].append("Tab visitó un elemento dos veces antes de volver al primero")
        if abridor:
            resultado["fallos"].extend(probar_hoja(foco, lista, abridor))
    finally:
        foco.cerrar()
        app.terminate()
        try:
            app.wait(10)
        except subprocess.TimeoutExpired:
            app.kill()
            app.wait()
        shutil.rmtree(casa, ignore_errors=True)
    if completo:
        if resultado.get("sin_nombre"):
            resultado["fallos"].append("sin nombre: %s" % resultado["sin_nombre"])
        if resultado.get("no_alcanzados"):
            resultado["fallos"].append("Tab no llega a: %s" % resultado["no_alcanzados"])
    return resultado


def probar_hoja(foco, lista, abridor):
    """Tabs to the opener, opens its sheet with Enter, closes it with Escape."""
    fallos = []
    for _ in range(2 * len(lista) + 6):
        f = tabular(foco, None)
        if f is not None and f.name == abridor:
            break
    else:
        return ["Tab no llega a «%s»" % abridor]
    abridor_clave = clave(foco.actual)
    if tabular(foco, None, "Return") is None:
        return ["Enter sobre «%s» no movió el foco a la hoja" % abridor]
    if tabular(foco, None, "Escape") is None or clave(foco.actual) != abridor_clave:
        fallos.append("Escape no devolvió el foco a «%s»" % abridor)
    return fallos


def fotografiar(foto, base, token, carpeta):
    """Tabs to the element and lets the app write its window (MOXEL_CAPTURA) while it has the focus."""
    nombre, abrir, args, objetivo = foto
    casa = preparar_casa(base, "vinculada", token)
    destino = os.path.join(carpeta, nombre + ".png")
    env = dict(os.environ, HOME=casa, XDG_CONFIG_HOME=os.path.join(casa, ".config"),
               XDG_RUNTIME_DIR=os.path.join(casa, "run"), QT_QPA_PLATFORM="xcb",
               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", MOXEL_SERVICIO_BASE=base,
               MOXEL_ABRIR=abrir, MOXEL_ABRIR_ARGS=args, MOXEL_CAPTURA=destino,
               MOXEL_CAPTURA_MS="45000", MOXEL_CAPTURA_TAMANO="1280x800")
    app = subprocess.Popen([APP], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    foco = Foco()
    try:
        acc = esperar(lambda: app_de(app.pid))
        if acc is not None:
            interactivos_estables(acc)
            enfocar_principal(app.pid)
            for _ in range(120):
                f = tabular(foco, None)
                if f is not None and re.search(objetivo, f.name or ""):
                    break
        app.wait(60)
    finally:
        foco.cerrar()
        if app.poll() is None:
            app.kill()
            app.wait()
        shutil.rmtree(casa, ignore_errors=True)
    print(destino)


def main():
    # The accessibility bus and its registry start on first use: an app started before
    # them never joins the tree.
    pyatspi.Registry.getDesktop(0).childCount
    datos = tempfile.mkdtemp(prefix="moxel-teclado-datos-")
    registro = os.path.join(datos, "servicio.log")
    with open(registro, "w") as log:
        servicio = subprocess.Popen([SERVICIO, "--demo", "--puerto", "0", "--datos", os.path.join(datos, "db")],
                                    stdout=log, stderr=subprocess.STDOUT)

    def direccion():
        with open(registro) as f:
            m = re.search(r"escuchando en (http://127\.0\.0\.1:[0-9]+)", f.read())
        return m.group(1) if m else None

    base = esperar(direccion)
    if base is None:
        print("el servicio no arrancó", file=sys.stderr)
        return 1
    puerto = int(base.rsplit(":", 1)[1])
    pedido = urllib.request.Request(base + "/vinculo/entrar", method="POST",
                                    headers={"Content-Type": "application/json"},
                                    data=json.dumps({"device": "moxel-00c0de", "pin": "481516",
                                                     "telefono": "teclado"}).encode())
    token = json.load(urllib.request.urlopen(pedido, timeout=10))["token"]
    solo = os.environ.get("MOXEL_TECLADO_CASOS", "")
    fotos = os.environ.get("MOXEL_TECLADO_FOTOS", "")
    resultados = []
    try:
        for foto in FOTOS if fotos else []:
            fotografiar(foto, base, token, fotos)
        for caso in CASOS if not fotos else []:
            if solo and caso[0] not in solo.split(","):
                continue
            resultados.append(medir(caso, base, puerto, os.path.join(datos, "db"), token))
    finally:
        servicio.terminate()
        servicio.wait()
        shutil.rmtree(datos, ignore_errors=True)

    fallo = False
    print("%-20s %10s %10s" % ("", "Tab", "nombre"))
    for r in resultados:
        n = r.get("interactivos", 0)
        print("%-20s %4d / %-3d %4d / %-3d %s" % (r["caso"], r.get("alcanzables", 0), n, r.get("nombrados", 0), n,
                                                   "" if r["completo"] else "(medido)"))
        if os.environ.get("MOXEL_TECLADO_DETALLE"):
            print("   sin nombre:", r.get("sin_nombre"))
            print("   no alcanzados:", r.get("no_alcanzados"))
            print("   orden:", r.get("orden"))
        for f in r["fallos"]:
            print("   FALLO:", f)
            fallo = fallo or r["completo"] or f.startswith("la app")
    if SALIDA:
        with open(SALIDA, "w") as f:
            json.dump(resultados, f, ensure_ascii=False, indent=1)
    return 1 if fallo else 0


if __name__ == "__main__":
    sys.exit(main())
