{{Publish Template='Catalogue'}}
{{ForEachRecord Database='Catalogue' Table='Products'}}{{Publish Template='Product' Id='{{Field Name='Id'}}'}}{{EndForEach}}
