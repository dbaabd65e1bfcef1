/*
 * Maps each right to the controls it enables on the main window or the court plan, built once into
 * a static list. statesFor turns a user's rights into an enabled flag for each control, and
 * allEnabled sets every flag. The table must have exactly as many entries as rightFields has
 * rights, which the static_assert checks at compile time.
 */
#include "users/rightsmap.h"

#include "data/rights.h"

namespace RightsMap {
namespace {

QVector<Control> build()
{
    const QString main = QStringLiteral("frm_main");
    const QString courts = QStringLiteral("frm_courts");
    struct Entry {
        const char* right;
        std::initializer_list<std::pair<bool, const char*>> controls; // true: court plan
    };
    // One right can enable several controls, and one control name can appear on both windows, as
    // mnu_prices does.
    const Entry entries[] = {
        {"Benutzerrechte", {{false, "mnu_rechte"}}},
        {"Mitglieder", {{false, "mnu_mitglieder"}, {false, "btn_mitgliederdaten"}}},
        {"Kenngroessen",
         {{false, "mnu_kenngroessen"}, {true, "mnu_parameters"}, {false, "btn_kenngroessen"}}},
        {"Preise", {{false, "mnu_prices"}, {true, "mnu_prices"}}},
        {"Tischverwaltung",
         {{false, "mnu_courts"},
          {false, "btn_tische"},
          {false, "mnu_scheduler"},
          {false, "btn_scheduler"},
          {false, "mnu_schalttafel"},
          {false, "mnu_druck"}}},
        {"ListofNames", {{false, "mnu_namensliste"}}},
        {"Aktivitaeten", {{false, "mnu_activities"}}},
        {"Tagesabschluss", {{false, "mnu_abschluss"}, {false, "btn_tagesabschluss"}}},
        {"Abschluesse", {{false, "mnu_abschluesse"}, {false, "btn_abschluessesehen"}}},
        {"Lichteinundaus", {{false, "mnu_tischlichtsteuerung"}, {false, "mnu_sonstigeschalter"}}},
        {"Tischfarben", {{false, "mnu_tischfarben"}}},
        {"Laenderwahl", {{false, "mnu_laenderwahl"}}},
        {"Tischstatistik", {{false, "mnu_tischstatistik"}}},
        {"Archiv", {{false, "mnu_zip"}, {false, "btn_zip"}}},
        {"Inventar", {{false, "mnu_inventar"}, {false, "btn_stock"}}},
        {"Chipkarte", {{false, "mnu_kartenleser"}}},
    };
    // Adding a right to rightFields without an entry here, or the reverse, stops the build.
    static_assert(std::size(entries) == std::tuple_size_v<decltype(rightFields)>);
    QVector<Control> list;
    for (const Entry& e : entries)
        for (const auto& [onCourts, control] : e.controls)
            list.push_back({QLatin1String(e.right), onCourts ? courts : main, QLatin1String(control)});
    // This entry is appended outside the table, so the count check does not cover it.
    list.push_back({administratorRight, main, QStringLiteral("mnu_webbuchung")});
    return list;
}

} // namespace

const QVector<Control>& controls()
{
    // Built on the first call only, then shared by every later call.
    static const QVector<Control> list = build();
    return list;
}

QVector<ControlState> statesFor(const QHash<QString, bool>& rights)
{
    QVector<ControlState> states;
    for (const Control& c : controls())
        states.push_back({c.window, c.control, rights.value(c.right, false)});
    return states;
}

QVector<ControlState> allEnabled()
{
    QVector<ControlState> states;
    for (const Control& c : controls())
        states.push_back({c.window, c.control, true});
    return states;
}

} // namespace RightsMap
