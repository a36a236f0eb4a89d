-- The installed settings row: login off, every other value a sensible default.
-- "data" is filled with the club database's path when the program directory is laid out.
INSERT INTO setup (data, test_tlacidla, statusbar, image, subor_databazy, pocet_hodin_bmoto, pocet_phomo,
  pocet_desatinnych_miest, cena_za_navijak_, farba_zvyraznenia, predosly_rok, zobrazit_pomoc, upozornovat_odchod,
  zobrazit_detaily, automaticka_zaloha, pomocne_tlacidla, zvyraznovat_grid, filtrovat_rok, filtrovat_vyber,
  uplatnovat_zlavu_pri_prelete, overovat_totoznost, rok_od, rok_do, limit_overenia, automaticky_opravovat,
  aktivny_zaznam, default_vzlet, default_pristatie, klub_nazov, klub_adresa, klub_mesto, klub_telefon, klub_fax,
  klub_mobil, klub_e_mail, klub_ICO, klub_DIC, zobrazit_na_ploche, predosly_zaznam, platba_z_konta, symbol_meny,
  upozornovat_terminy, kontrolovat_terminy, auto_spustanie_tlace, zobrazit_splashscreen, nahodne_pozadie,
  hodin_prehliadky, co_urobit, prevziat_novinky, auto_zoradovanie, databazovy_subor, servisny_ucet_heslo,
  adresa_hlasenia_chyb)
VALUES ('databaza.vlm', FALSE, TRUE, TRUE, TRUE, 5, 3,
  2, '0', 13434879, FALSE, TRUE, TRUE,
  FALSE, TRUE, TRUE, TRUE, FALSE, FALSE,
  FALSE, FALSE, '', '', 10, FALSE,
  FALSE, '', '', '', '', '', '', '',
  '', '', '', '', TRUE, FALSE, TRUE, '€',
  30, FALSE, TRUE, TRUE, FALSE,
  10, TRUE, TRUE, TRUE, '', '5B1D0C77A9E3F2486D0B9A13C4E5F6071829A3BD',
  'podpora@velmora.sk');
INSERT INTO verzia (cislo_verzie, datum_verzie) VALUES ('1.0', '12.12.2026');
