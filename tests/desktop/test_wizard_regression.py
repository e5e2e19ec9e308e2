"""Statistics > "Linear Regressions" as a user reaches it: the wizard's dialog filled with the
keyboard, "Select Regressors" opened through its "..." button, and on OK the LINREG line and its
card written into the input window and run there; opened again it starts from that regression."""
import os
import unittest

from desktop import Desktop, extents, wait_for

DATA = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "programs", "wizards", "regression_wizard.csv"))


class RegressionWizard(unittest.TestCase):
    def test_linear_regression_by_wizard(self):
        with Desktop(env={"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}) as d:
            io = d.wait_window(contains="{io}")
            d.click_on(io)
            d.type(f'open data "{DATA}"\ndata(format=csv,org=col) / y x z\n')
            wait_for(lambda: "data(format=csv" in d.window_text(io), timeout=10, what="the data lines")
            self.assertTrue(d.menu_states("Statistics")["Linear Regressions"])
            d.menu("Statistics", "Linear Regressions")
            dialog = d.dialog()
            texts = d.texts(dialog)
            for text in ("Dependent Variable", "Method", "Explanatory Variables", "Instruments",
                         "Robust (HAC) Standard Errors", "Residuals To", "Clear Settings"):
                self.assertIn(text, texts)
            d.screenshot("wizard_regression_dialog.png")
            # The dependent variable has the focus: Y.
            d.type("y")
            # The explanatory variables field, found in the dialog's layout (dialog units) by the
            # buttons around it: "Clear Settings" at x 10, OK at x 330 and y 234, "..." at y 116.
            dots = [a for a in d.find(role="push button", name="...", root=dialog)]
            self.assertEqual(len(dots), 2)
            clear_x, _, _, _ = extents(d.find(role="push button", name="Clear Settings", root=dialog)[0])
            ok_x, ok_y, _, _ = extents(d.find(role="push button", name="OK", root=dialog)[0])
            _, dots_y, _, _ = extents(dots[0])
            sx, sy = (ok_x - clear_x) / 320.0, (ok_y - dots_y) / 118.0
            d.click(int(clear_x + 100 * sx), int(dots_y + 25 * sy))
            d.type("constant x{1 to 2}")
            # "..." opens "Select Regressors" over the field; Cancel leaves the field as it was.
            d.click_on(dots[0])
            regressors = d.wait_window(contains="Select Regressors")
            self.assertIn("Available Series", d.texts(regressors))
            d.screenshot("wizard_regression_select_regressors.png")
            d.press("Cancel", root=regressors)
            d.idle(0.3)
            d.press("OK", root=dialog)
            wait_for(lambda: "Estimation by Least Squares" in d.window_text(io), timeout=15, what="the regression output")
            text = d.window_text(io)
            self.assertIn("LINREG Y\n# CONSTANT X{1 2}\n", text)
            self.assertIn("X{2}", text)
            d.screenshot("wizard_regression_done.png")
            # Opened again, the wizard starts from that regression: its regressors in the field.
            d.menu("Statistics", "Linear Regressions")
            dialog = d.dialog()
            wait_for(lambda: "CONSTANT X{1 2} " in d.texts(dialog), timeout=10, what="the last regressors")
            d.press("Cancel", root=dialog)


if __name__ == "__main__":
    unittest.main()
