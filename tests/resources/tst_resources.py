#!/usr/bin/python3
"""The resources Windows reads from Tarnik.exe: icon, version information and manifest.

usage: tst_resources.py Tarnik.exe <version: major.minor.patch.tweak>
                                      (needs Debian's python3-pefile)
"""
import re
import struct
import sys
import unittest
import xml.etree.ElementTree as ET

try:
    import pefile
except ImportError:
    print("SKIP: tst_resources.py needs python3-pefile")
    sys.exit(77)

RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24
US_ENGLISH = 1033
SYSTEM_DLLS = {
    "advapi32.dll", "authz.dll", "comdlg32.dll", "d3d11.dll", "d3d9.dll", "dwmapi.dll",
    "dxgi.dll", "gdi32.dll", "imm32.dll", "kernel32.dll", "msvcrt.dll", "netapi32.dll",
    "ole32.dll", "oleaut32.dll", "shcore.dll", "shell32.dll", "shlwapi.dll", "user32.dll",
    "userenv.dll", "uxtheme.dll", "version.dll", "winmm.dll", "ws2_32.dll", "wtsapi32.dll",
}
ASM_V1 = "{urn:schemas-microsoft-com:asm.v1}"
ASM_V2 = "{urn:schemas-microsoft-com:asm.v2}"
ASM_V3 = "{urn:schemas-microsoft-com:asm.v3}"
COMPATIBILITY = "{urn:schemas-microsoft-com:compatibility.v1}"

# Entry, resource ID, size, colour depth, in the group's order.
ICON_IMAGES = [(1, 48, 8), (2, 32, 8), (3, 16, 8), (4, 256, 32), (5, 48, 32), (6, 32, 32),
               (7, 16, 32)]


class Resources(unittest.TestCase):
    exe = None
    version = None  # major.minor.patch.tweak

    @classmethod
    def setUpClass(cls):
        cls.pe = pefile.PE(cls.exe)
        cls.resources = {}
        for kind in cls.pe.DIRECTORY_ENTRY_RESOURCE.entries:
            for entry in kind.directory.entries:
                for language in entry.directory.entries:
                    key = (kind.struct.Id, entry.id)
                    cls.resources.setdefault(key, []).append(language)

    def resource(self, kind, resource_id):
        """The one language version of a resource, which must be US English."""
        languages = self.resources.get((kind, resource_id), [])
        self.assertEqual(len(languages), 1, f"resource {kind}/{resource_id}")
        language = languages[0]
        self.assertEqual(language.id, US_ENGLISH)
        data = language.data.struct
        return self.pe.get_data(data.OffsetToData, data.Size)

    def test_executable(self):
        self.assertEqual(self.pe.FILE_HEADER.Machine, 0x8664)  # x86-64
        self.assertEqual(self.pe.OPTIONAL_HEADER.Subsystem, 2)  # Windows GUI
        imported = {entry.dll.decode().lower() for entry in self.pe.DIRECTORY_ENTRY_IMPORT}
        api_sets = {dll for dll in imported if dll.startswith("api-ms-win-")}
        self.assertEqual(imported - api_sets - SYSTEM_DLLS, set(), "only system DLLs")

    def test_icon_group(self):
        group = self.resource(RT_GROUP_ICON, 102)
        reserved, kind, count = struct.unpack_from("<HHH", group)
        self.assertEqual((reserved, kind, count), (0, 1, len(ICON_IMAGES)))
        for index, (resource_id, size, depth) in enumerate(ICON_IMAGES):
            with self.subTest(entry=index + 1):
                width, height, colours, reserved, planes, bits, length, image_id = \
                    struct.unpack_from("<BBBBHHIH", group, 6 + 14 * index)
                self.assertEqual((width, height), (size % 256, size % 256))
                self.assertEqual((colours, reserved, planes, bits), (0, 0, 1, depth))
                self.assertEqual(image_id, resource_id)
                self.assertEqual(length, len(self.resource(RT_ICON, resource_id)))
        icon_ids = {resource_id for kind, resource_id in self.resources if kind == RT_ICON}
        self.assertEqual(icon_ids, {resource_id for resource_id, _, _ in ICON_IMAGES})

    def test_icon_images(self):
        for resource_id, size, depth in ICON_IMAGES:
            with self.subTest(image=resource_id, size=size, depth=depth):
                image = self.resource(RT_ICON, resource_id)
                self.assertNotEqual(image[:8], b"\x89PNG\r\n\x1a\n")
                (header, width, height, planes, bits, compression) = \
                    struct.unpack_from("<IiiHHI", image)
                self.assertEqual((header, width, height), (40, size, 2 * size))
                self.assertEqual((planes, bits, compression), (1, depth, 0))
                palette = 256 * 4 if depth == 8 else 0
                stride = (size * depth + 31) // 32 * 4
                mask_stride = (size + 31) // 32 * 4
                self.assertEqual(len(image), 40 + palette + size * stride + size * mask_stride)

                colours = struct.unpack_from(f"<{palette // 4}I", image, 40) if palette else ()
                pixels = image[40 + palette:40 + palette + size * stride]
                mask = image[40 + palette + size * stride:]
                self.assertEqual(set(mask), {0}, "fully opaque")

                def pixel(x, y):  # rows are stored bottom-up
                    row = pixels[(size - 1 - y) * stride:]
                    if depth == 8:
                        value = colours[row[x]]
                        return (value >> 16) & 255, (value >> 8) & 255, value & 255, 255
                    blue, green, red, alpha = row[4 * x:4 * x + 4]
                    return red, green, blue, alpha

                everything = [pixel(x, y) for y in range(size) for x in range(size)]
                self.assertTrue(all(alpha == 255 for *_, alpha in everything), "fully opaque")
                # Bright yellow in the corners, the dark-red letter inside.
                for corner in [(0, 0), (size - 1, 0), (0, size - 1), (size - 1, size - 1)]:
                    red, green, blue, _ = pixel(*corner)
                    self.assertTrue(red == 255 and green == 255 and blue <= 15, corner)
                self.assertTrue(any(r > 150 and g < 40 and b < 40 for r, g, b, _ in everything))

    def test_version_numbers(self):
        self.resource(RT_VERSION, 1)
        fixed = self.pe.VS_FIXEDFILEINFO[0]
        major, minor, patch, tweak = map(int, self.version.split("."))
        numbers = (major << 16 | minor, patch << 16 | tweak)
        self.assertEqual((fixed.FileVersionMS, fixed.FileVersionLS), numbers)
        self.assertEqual((fixed.ProductVersionMS, fixed.ProductVersionLS), numbers)
        self.assertEqual((fixed.FileFlagsMask, fixed.FileFlags), (0, 0))
        self.assertEqual((fixed.FileOS, fixed.FileType, fixed.FileSubtype), (4, 1, 0))
        self.assertEqual((fixed.FileDateMS, fixed.FileDateLS), (0, 0))

    def test_version_strings(self):
        infos = {info.Key: info for info in self.pe.FileInfo[0]}
        tables = infos[b"StringFileInfo"].StringTable
        self.assertEqual([table.LangID.upper() for table in tables], [b"040904B0"])
        strings = [(key.decode(), value.decode()) for key, value in tables[0].entries.items()]
        self.assertEqual([key for key, _ in strings],
                         ["CompanyName", "LegalCopyright", "FileVersion", "FileDescription",
                          "ProductVersion", "ProductName", "OriginalFilename", "InternalName",
                          "LongVersion", "PackageInfo", "Release"])
        values = dict(strings)
        self.assertRegex(values["CompanyName"], r"^[a-z0-9-]+(\.[a-z0-9-]+)+$")
        self.assertEqual(values["LegalCopyright"], values["CompanyName"])
        self.assertEqual(values["FileVersion"], self.version)
        self.assertEqual(values["FileDescription"], "Tarnik")
        self.assertEqual(values["ProductVersion"], self.version.rsplit(".", 2)[0])
        self.assertEqual(values["ProductName"], "Tarnik")
        self.assertEqual(values["OriginalFilename"], "Tarnik.exe")
        self.assertEqual(values["InternalName"], "")
        self.assertRegex(values["LongVersion"], r"^© \d{4}(–\d{4})? \S.*$")
        self.assertEqual(values["PackageInfo"], "Tarnik")
        self.assertEqual(values["Release"], "Final")
        translation = infos[b"VarFileInfo"].Var[0].entry
        self.assertEqual(translation, {b"Translation": "0x0409 0x04b0"})

    def test_manifest(self):
        self.assertEqual([key for key in self.resources if key[0] == RT_MANIFEST],
                         [(RT_MANIFEST, 1)])
        text = self.resource(RT_MANIFEST, 1).decode("utf-8")
        self.assertRegex(text, r'^<\?xml version="1\.0"\?>')
        root = ET.fromstring(text)
        self.assertEqual(root.tag, ASM_V1 + "assembly")
        self.assertEqual(root.get("manifestVersion"), "1.0")

        identity = root.find(ASM_V1 + "assemblyIdentity")
        self.assertEqual(identity.attrib, {"version": self.version, "processorArchitecture": "*",
                                           "name": "Tarnik.exe", "type": "win32"})
        systems = root.findall(f"{COMPATIBILITY}compatibility/{COMPATIBILITY}application/"
                               f"{COMPATIBILITY}supportedOS")
        self.assertEqual([system.get("Id") for system in systems], [
            "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}", "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",
            "{1f676c76-80e1-4239-95bb-83d0f6d0da78}", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"])
        level = root.find(f"{ASM_V2}trustInfo/{ASM_V2}security/{ASM_V2}requestedPrivileges/"
                          f"{ASM_V2}requestedExecutionLevel")
        self.assertEqual(level.attrib, {"level": "asInvoker", "uiAccess": "False"})
        controls = root.find(f"{ASM_V1}dependency/{ASM_V1}dependentAssembly/"
                             f"{ASM_V1}assemblyIdentity")
        self.assertEqual(controls.attrib, {
            "type": "win32", "name": "Microsoft.Windows.Common-Controls", "version": "6.0.0.0",
            "processorArchitecture": "*", "publicKeyToken": "6595b64144ccf1df", "language": "*"})
        settings = root.find(f"{ASM_V3}application/{ASM_V3}windowsSettings")
        self.assertEqual(settings.find("{http://schemas.microsoft.com/SMI/2005/WindowsSettings}"
                                       "dpiAware").text, "True/pm")
        self.assertEqual(settings.find("{http://schemas.microsoft.com/SMI/2016/WindowsSettings}"
                                       "dpiAwareness").text, "permonitorv2,permonitor")
        order = [child.tag for child in root]
        self.assertEqual(order, [ASM_V1 + "assemblyIdentity", COMPATIBILITY + "compatibility",
                                 ASM_V2 + "trustInfo", ASM_V1 + "dependency",
                                 ASM_V3 + "application"])


if __name__ == "__main__":
    if len(sys.argv) != 3 or not re.fullmatch(r"\d+\.\d+\.\d+\.\d+", sys.argv[2]):
        sys.exit(__doc__)
    Resources.version = sys.argv.pop(2)
    Resources.exe = sys.argv.pop(1)
    unittest.main(verbosity=2)
