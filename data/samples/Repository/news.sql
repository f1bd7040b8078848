CREATE TABLE Items (Id INTEGER PRIMARY KEY, Title VARCHAR(100), Text LONGTEXT);
INSERT INTO Items (Id, Title, Text) VALUES (1, 'The site is open', 'The first pages of the site are online.');
INSERT INTO Items (Id, Title, Text) VALUES (2, 'A news page', 'The news of the site are listed on one page.');
