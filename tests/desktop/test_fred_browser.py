"""The FRED browser against the fake FRED service: a weekly series ending Friday is listed
with its Fridays, and the series window's Copy puts it where a data file window's Paste
takes it; the file saved from there, read back with DEDIT/PRTDATA, holds the values at the
service's dates."""
import os
import shutil
import subprocess
import tempfile
import time
import unittest

from desktop import Desktop, extents, program_path, wait_for

FAKES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "programs", "fred")


class FREDSeriesWindow(unittest.TestCase):
    def setUp(self):
        self.home = tempfile.mkdtemp(prefix="quob-fred-")
        self.addCleanup(shutil.rmtree, self.home, True)
        port = os.path.join(self.home, "port")
        server = subprocess.Popen(["/usr/bin/python3", os.path.join(FAKES, "fred_server.py"), FAKES,
                                   os.path.join(self.home, "requests.jsonl"), port])
        self.addCleanup(server.wait, 10)
        self.addCleanup(lambda: open(port + ".stop", "w").close())
        wait_for(lambda: os.path.exists(port), 10, what="the fake FRED service")
        os.makedirs(os.path.join(self.home, ".config", "Velmor"))
        with open(os.path.join(self.home, ".config", "Velmor", "QUOB.conf"), "w") as f:
            f.write("FREDSERVICE=http://127.0.0.1:%s/\nFRED=test&key 1\n" % open(port).read())

    def test_weekly_fridays_copy_and_paste_into_a_data_file(self):
        saved = os.path.join(self.home, "weekly.quo")
        with Desktop(home=self.home) as d:
            d.menu("Data/Graphics", "Data Browsers", "FRED(online)")
            categories = d.wait_window(name="FRED - Main Categories")
            x, y, _, _ = extents(categories)
            d.click(x + 20, y + 32)
            d.key("Return")
            series = d.wait_window(contains="Series from Weekly Things")
            x, y, _, _ = extents(series)
            d.click(x + 20, y + 50)
            d.menu("Edit", "Copy")
            d.menu("File", "New", "QUOBData Window")
            d.wait_window(contains="noname")
            d.menu("Edit", "Paste")
            d.idle(0.5)
            d.screenshot("fred_weekly_pasted.png")
            d.menu("File", "Save As...")
            chooser = d.dialog()
            d.key("ctrl+a")
            d.type(saved + "\n")
            wait_for(lambda: os.path.exists(saved), 10, what="the saved file")
            time.sleep(0.5)
        listing = os.path.join(self.home, "list.qpf")
        with open(listing, "w") as f:
            f.write(f'dedit "{saved}"\nprtdata wkly\n')
        env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(self.home, "batch"))
        subprocess.run([program_path(), "-run", listing], cwd=self.home, env=env, check=True, timeout=60)
        with open(os.path.join(self.home, "list.out")) as f:
            out = f.read()
        self.assertIn("From 2024:01:05 To 2024:02:02", out)
        # The five observations of the canned reply, Friday by Friday.
        numbers = [w for line in out.splitlines() if line.strip().startswith("2024:") for w in line.split()[1:]]
        self.assertEqual([float(v) for v in numbers], [1, 2, 3, 4, 5])


if __name__ == "__main__":
    unittest.main()
