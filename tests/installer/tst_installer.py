#!/usr/bin/python3
"""The Windows installer under Wine, in a scratch prefix of its own: an older version installed
and replaced, the files, shortcut, uninstall key and plan file type where Windows looks for them,
the installed program started with its pictures, and nothing left after uninstalling; then once
more for everyone on the computer.

usage: tst_installer.py <setup.exe> <make-setup.cmake> <stage folder> <Tarnik.ico> <version>
  The stage folder is the one make-setup.cmake built setup.exe from; version is major.minor.
"""
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
from pathlib import Path, PureWindowsPath

try:
    import pefile
except ImportError:
    pefile = None

TOOLS = {"wine": "wine", "wineboot": "wine", "wineserver": "wine", "xvfb-run": "xvfb",
         "strace": "strace", "cmake": "cmake"}
PICTURES = ["alphaBig2.png", "alpha2.png", "Tarnik48.png", "Quest.png"]
UNINSTALL = r"Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarnik"
PER_USER_KEY, ALL_USERS_KEY = rf"HKCU\{UNINSTALL}", rf"HKLM\{UNINSTALL}"
PLAN_EXTENSION, PLAN_TYPE = r"Software\Classes\.tarnikplan", r"Software\Classes\Tarnik.Plan"
RT_ICON, RT_GROUP_ICON, RT_MANIFEST = 3, 14, 24

failures = []


def check(condition, what):
    print(("ok    " if condition else "FAIL  ") + what, flush=True)
    if not condition:
        failures.append(what)
    return condition


class Prefix:
    """A Wine prefix made for this run, and the Unix paths of its Windows ones."""

    def __init__(self, folder):
        # Not the suite's offscreen platform: the installed program has only Windows' own.
        self.env = {name: value for name, value in os.environ.items()
                    if not name.startswith(("WINEQT_", "QT_")) and name != "DISPLAY"}
        self.env.update(WINEPREFIX=str(folder), WINEDEBUG="-all",
                        WINEDLLOVERRIDES="mscoree,mshtml=")
        self.root = Path(folder)
        self.run("wineboot", "--init")

    def run(self, *command, check_exit=True, settle=True):
        result = subprocess.run(command, env=self.env, capture_output=True, text=True,
                                errors="replace", timeout=240)
        # The uninstaller goes on in a copy of itself: wait for every process of the prefix.
        if settle:
            subprocess.run(["wineserver", "-w"], env=self.env, timeout=240)
        if check_exit and result.returncode != 0:
            raise RuntimeError(f"{' '.join(command)} exited with {result.returncode}: "
                               f"{result.stdout}{result.stderr}")
        return result

    def unix(self, windows_path):
        drive, *parts = PureWindowsPath(windows_path).parts
        return self.root / "dosdevices" / drive.rstrip("\\").lower() / Path(*parts)

    def files(self):
        """Every file and folder under C:."""
        return set(self.unix("C:\\").rglob("*"))

    def key(self, key):
        """The values of a registry key, or None if there is no such key."""
        result = self.run("wine", "reg", "query", key, check_exit=False, settle=False)
        if result.returncode != 0:
            return None
        values = {}
        for line in result.stdout.splitlines():
            match = re.fullmatch(r" {4}(.+?) {4}(REG_\w+)(?: {4}(.*))?", line.rstrip("\r"))
            if match:
                name, kind, value = match.groups("")
                values[name] = int(value, 16) if kind == "REG_DWORD" else value
        return values

    def shell_folder(self, name, root):
        return self.key(root + r"\Software\Microsoft\Windows\CurrentVersion\Explorer"
                        r"\Shell Folders")[name]


def check_resources(setup, icon, short_version):
    """The installer asks Windows for no elevation, its icon is Tarnik's, and it says what it
    installs."""
    pe = pefile.PE(str(setup))
    resources = {}
    for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        for entry in kind.directory.entries:
            for language in entry.directory.entries:
                data = language.data.struct
                resources.setdefault(kind.struct.Id, []).append(
                    pe.get_data(data.OffsetToData, data.Size))
    manifests = [manifest.decode() for manifest in resources.get(RT_MANIFEST, [])]
    check(len(manifests) == 1
          and re.search(r'<requestedExecutionLevel level="asInvoker"', manifests[0]),
          "the installer runs with the user's own rights (asInvoker)")
    ico = icon.read_bytes()
    count = struct.unpack_from("<H", ico, 4)[0]
    images = set()
    for index in range(count):
        length, offset = struct.unpack_from("<II", ico, 6 + 16 * index + 8)
        images.add(ico[offset:offset + length])
    check(set(resources.get(RT_ICON, [])) == images and len(resources[RT_GROUP_ICON]) == 1,
          f"the installer's icon is Tarnik.ico's {count} images")
    strings = {key.decode(): value.decode()
               for info in pe.FileInfo[0] if info.Key == b"StringFileInfo"
               for table in info.StringTable for key, value in table.entries.items()}
    check(strings.get("ProductName") == "Tarnik"
          and strings.get("ProductVersion") == short_version
          and strings.get("FileDescription") == f"Tarnik {short_version} Setup",
          f"the installer's version information names Tarnik {short_version}: {strings}")


def check_installed(prefix, key, folder, expected, short_version):
    """The files, the shortcut and the uninstall key of one installation."""
    unix = prefix.unix(folder)
    installed = sorted(path.name for path in unix.iterdir()) if unix.is_dir() else []
    print(f"  {folder}:")
    for name in installed:
        print(f"    {(unix / name).stat().st_size:>10}  {name}")
    check(installed == sorted(list(expected) + ["Uninstall.exe"]),
          f"{folder} holds the program's files and the uninstaller, and nothing else")
    check(all((unix / name).read_bytes() == source.read_bytes()
              for name, source in expected.items() if (unix / name).exists()),
          "each installed file is the one the installer was built from")

    values = prefix.key(key)
    print(f"  {key}:")
    for name, value in sorted((values or {}).items()):
        print(f"    {name} = {value}")
    if not check(values is not None, f"the uninstall key {key} exists"):
        return
    program = f"{folder}\\Tarnik.exe"
    uninstaller = f'"{folder}\\Uninstall.exe"'
    size = sum((unix / name).stat().st_size for name in installed)
    check(values.get("DisplayName") == "Tarnik" and values.get("Publisher")
          and values.get("DisplayVersion") == short_version
          and values.get("DisplayIcon") == program + ",0"
          and values.get("InstallLocation") == folder
          and values.get("UninstallString") == uninstaller
          and values.get("QuietUninstallString") == uninstaller + " /S"
          and abs(values.get("EstimatedSize", 0) - size / 1024) < 1 + len(installed),
          "Apps & features gets the name, version, publisher, icon, folder, size and the "
          "uninstall commands")


def default_value(values):
    """A key's unnamed value, which reg names "(Default)"."""
    return (values or {}).get("(Default)", (values or {}).get(""))


def check_plan_type(prefix, root, folder):
    """A double-clicked plan file opens in the installed Tarnik, with its icon; registered in the
    scope's own classes, the user's (HKCU) or the machine's (HKLM)."""
    program = f"{folder}\\Tarnik.exe"
    extension = prefix.key(rf"{root}\{PLAN_EXTENSION}")
    command = prefix.key(rf"{root}\{PLAN_TYPE}\shell\open\command")
    icon = prefix.key(rf"{root}\{PLAN_TYPE}\DefaultIcon")
    print(f"  {root}\\{PLAN_EXTENSION}: {extension}; open: {command}; icon: {icon}")
    check(default_value(extension) == "Tarnik.Plan"
          and default_value(command) == f'"{program}" "%1"'
          and default_value(icon) == f"{program},0",
          f"{root} opens .tarnikplan files with {program}")


def check_shortcut(prefix, start_menu, folder):
    shortcut = prefix.unix(start_menu) / "Tarnik.lnk"
    target = f"{folder}\\Tarnik.exe"
    check(shortcut.is_file() and (target.encode("utf-16-le") in shortcut.read_bytes()
                                  or target.encode("latin-1") in shortcut.read_bytes()),
          f"the Start menu's Tarnik.lnk points at {target}")


def check_starts(prefix, folder, scratch):
    """Started from another folder, the installed program opens its pictures from its own."""
    subprocess.run(["wineserver", "-k"], env=prefix.env)
    trace = scratch / "opened"
    program = f"{folder}\\Tarnik.exe"
    # The program has only Windows' own platform, so it runs on an X server of its own.
    launched = subprocess.Popen(
        ["xvfb-run", "-a", "strace", "-f", "-qq", "-e", "trace=openat", "-o", str(trace),
         "wine", program], env=prefix.env, cwd=scratch, stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL, start_new_session=True)
    own = re.escape(str(prefix.unix(folder)))

    def unopened():
        opened = trace.read_text(errors="replace") if trace.exists() else ""
        return [picture for picture in PICTURES
                if not re.search(f'"{own}/{re.escape(picture)}".* = \\d+$', opened, re.M)]

    # Wine and the X server take most of this; the program itself needs a second.
    deadline = time.monotonic() + 120
    while unopened() and time.monotonic() < deadline and launched.poll() is None:
        time.sleep(0.2)
    check(launched.poll() is None, "the installed program keeps running")
    check(not unopened(), f"it opened {', '.join(PICTURES)} from {folder} "
                          f"(not opened: {unopened()})")
    subprocess.run(["wineserver", "-k"], env=prefix.env)
    try:
        os.killpg(launched.pid, 9)
    except ProcessLookupError:
        pass
    launched.wait()


def uninstall(prefix, key):
    """Runs the quiet uninstall command the key gives Apps & features and deployment tools."""
    program, arguments = re.fullmatch(r'"([^"]+)"\s*(.*)',
                                      prefix.key(key)["QuietUninstallString"]).groups()
    prefix.run("wine", program, *arguments.split())


def check_removed(prefix, key, folder, start_menu, before):
    check(not prefix.unix(folder).exists(), f"{folder} is gone")
    check(not (prefix.unix(start_menu) / "Tarnik.lnk").exists(), "the shortcut is gone")
    check(prefix.key(key) is None, f"the key {key} is gone")
    root = key.split("\\", 1)[0]
    check(prefix.key(rf"{root}\{PLAN_EXTENSION}") is None
          and prefix.key(rf"{root}\{PLAN_TYPE}") is None, "the plan file type is gone")
    # The folder that held the installation may stay: it is Windows' programs folder. So may
    # the empty folder in %TEMP% that the uninstaller ran its copy from, as every NSIS one does.
    left = sorted(str(path) for path in prefix.files() - before
                  if path != prefix.unix(folder).parent
                  and not (re.fullmatch(r"~nsu\d*\.tmp", path.name) and path.is_dir()
                           and not any(path.iterdir())))
    print(f"  left on C: since before installing: {left or 'nothing'}")
    check(not left, "uninstalling leaves nothing of the installation")


def main():
    if len(sys.argv) != 6 or not re.fullmatch(r"\d+\.\d+", sys.argv[5]):
        sys.exit(__doc__)
    setup, make_setup, stage, icon = (Path(argument).resolve() for argument in sys.argv[1:5])
    short_version = sys.argv[5]
    missing = [f"{tool} ({package})" for tool, package in TOOLS.items()
               if not shutil.which(tool)]
    if pefile is None:
        missing.append("pefile (python3-pefile)")
    if missing:
        print(f"SKIP: tst_installer.py needs {' '.join(missing)}")
        sys.exit(77)

    expected = {path.name: path for path in (stage / "files").iterdir()}
    print(f"{setup.name}: {setup.stat().st_size} bytes")
    check_resources(setup, icon, short_version)

    with tempfile.TemporaryDirectory() as scratch:
        scratch = Path(scratch)
        prefix = Prefix(scratch / "prefix")
        try:
            # An older version with a file this one no longer has.
            old = scratch / "old"
            shutil.copytree(stage / "files", old / "files")
            (old / "files" / "Obsolete.txt").write_text("from the older version\n")
            old_setup = old / "Tarnik-2.9-win64-setup.exe"
            subprocess.run(["cmake", f"-DSTAGE={old}", f"-DOUTFILE={old_setup}",
                            "-DVERSION=2.9.0.0", "-DSHORT_VERSION=2.9", "-P", str(make_setup)],
                           check=True, stdout=subprocess.DEVNULL)

            print("\n== for the current user, over an older version")
            before = prefix.files()
            programs = prefix.shell_folder("Local AppData", "HKCU") + r"\Programs\Tarnik"
            start_menu = prefix.shell_folder("Programs", "HKCU")
            prefix.run("wine", str(old_setup), "/S")
            check((prefix.key(PER_USER_KEY) or {}).get("DisplayVersion") == "2.9"
                  and (prefix.unix(programs) / "Obsolete.txt").exists(),
                  "the older version is installed")
            prefix.run("wine", str(setup), "/S")
            check_installed(prefix, PER_USER_KEY, programs, expected, short_version)
            check_shortcut(prefix, start_menu, programs)
            check_plan_type(prefix, "HKCU", programs)
            check_starts(prefix, programs, scratch)
            uninstall(prefix, PER_USER_KEY)
            check_removed(prefix, PER_USER_KEY, programs, start_menu, before)

            print("\n== for everyone on the computer, as administrator")
            before = prefix.files()
            programs = prefix.key(r"HKLM\Software\Microsoft\Windows\CurrentVersion")[
                "ProgramFilesDir"] + r"\Tarnik"
            start_menu = prefix.shell_folder("Common Programs", "HKLM")
            prefix.run("wine", str(setup), "/S", "/AllUsers")
            check_installed(prefix, ALL_USERS_KEY, programs, expected, short_version)
            check_shortcut(prefix, start_menu, programs)
            check_plan_type(prefix, "HKLM", programs)
            check(prefix.key(PER_USER_KEY) is None
                  and prefix.key(rf"HKCU\{PLAN_EXTENSION}") is None,
                  "nothing is registered for the user")
            uninstall(prefix, ALL_USERS_KEY)
            check_removed(prefix, ALL_USERS_KEY, programs, start_menu, before)
        finally:
            subprocess.run(["wineserver", "-k"], env=prefix.env)

    if failures:
        print(f"\n{len(failures)} failed")
        sys.exit(1)
    print("\nall passed")


if __name__ == "__main__":
    main()
