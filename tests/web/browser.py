#!/usr/bin/python3
"""A member in a real browser: headless Chromium through Selenium logs in with the desk's access
code, chooses a password, books a quarter, finds it under "My bookings" and cancels it; then the
week page at a phone's 390 x 844 viewport must not scroll sideways.

Usage: browser.py URL MEMBER CODE DAY_COUNT
Prints BOOKED once the booking is made and waits for a line on standard input before cancelling,
so that the caller can look into the store meanwhile. Exits 0 when every step held."""
import sys

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import Select, WebDriverWait


def main():
    url, member, code, day = sys.argv[1:5]
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                     "--window-size=1280,1024"):
        options.add_argument(argument)
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    wait = WebDriverWait(driver, 20)
    try:
        driver.get(url + "/login")
        # Fields are found by their labels, as a screen reader names them.
        def field(label):
            target = driver.find_element(By.XPATH, f"//label[normalize-space()='{label}']").get_attribute("for")
            return driver.find_element(By.ID, target)

        def button(caption):
            return driver.find_element(By.XPATH, f"//button[normalize-space()='{caption}']")

        field("Member number").send_keys(member)
        field("Password or access code").send_keys(code)
        button("Log in").click()
        wait.until(lambda d: d.current_url.endswith("/password"))
        field("New password").send_keys("a password of my own")
        field("Repeat password").send_keys("a password of my own")
        button("Save password").click()
        wait.until(lambda d: d.current_url.endswith("/week"))

        Select(field("Day")).select_by_value(day)
        Select(field("Court")).select_by_value("2")
        Select(field("From")).select_by_visible_text("18:00")
        quarters = field("Quarters")
        quarters.clear()
        quarters.send_keys("4")
        button("Book").click()
        wait.until(lambda d: "/mine" in d.current_url)
        listed = driver.find_element(By.CLASS_NAME, "bookings").text
        assert "court 2, 18:00 to 19:00" in listed, listed
        print("BOOKED", flush=True)
        sys.stdin.readline()

        button("Cancel").click()
        wait.until(lambda d: "You have no coming bookings." in d.page_source)

        driver.set_window_size(390, 844)
        driver.get(url + "/week")
        inner = driver.execute_script("return window.innerWidth")
        scroll = driver.execute_script("return document.documentElement.scrollWidth")
        assert scroll <= inner, f"the week page is {scroll} pixels wide in a {inner} pixel viewport"
        if len(sys.argv) > 5:
            driver.save_screenshot(sys.argv[5])
        button("Log out").click()
        wait.until(lambda d: d.current_url.endswith("/login"))
        print("DONE", flush=True)
        return 0
    finally:
        driver.quit()


if __name__ == "__main__":
    sys.exit(main())
